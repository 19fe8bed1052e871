import { existsSync, mkdirSync, utimesSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { expect, test } from "vitest";
import { sharedApp } from "./support/fixture";

const app = sharedApp();

/** Writes a file that nothing has changed for some minutes, as a killed save or reversal leaves. */
function leave(path: string, old = true) {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, "half");
  const then = (Date.now() - (old ? 5 * 60_000 : 0)) / 1000;
  utimesSync(path, then, then);
  return path;
}

test("what a killed save or reversal left is gone after a restart, and nothing else", async () => {
  const userTemp = app.path(`tmp/kivo-lite-${process.getuid!()}`);
  const gone = [
    leave(join(app.dataFolder, "Projects/.kivo-4242-1f3a.tmp")),
    leave(join(app.dataFolder, "reversed/.clip_reversed_17.partial.mp4")),
    leave(join(userTemp, ".clip_reversed_17.partial/3.mp4")),
  ];
  const kept = [
    leave(join(app.dataFolder, "Projects/.kivo-4243-0.tmp"), false),
    leave(join(app.dataFolder, "reversed/clip_reversed_16.mp4")),
    leave(join(app.dataFolder, "Projects/notes.tmp")),
  ];

  await app.restart();
  await expect.poll(() => gone.filter((path) => existsSync(path))).toEqual([]);
  expect(existsSync(dirname(gone[2]!))).toBe(false);
  expect(kept.filter((path) => existsSync(path))).toEqual(kept);
});
