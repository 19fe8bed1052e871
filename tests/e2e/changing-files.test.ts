import { copyFileSync, rmSync, truncateSync } from "node:fs";
import { expect, test } from "vitest";
import { sampleClip, sampleTrack } from "../../ui/model/samples";
import { sharedApp } from "./support/fixture";
import { makeVideo } from "./support/media";
import { PLAY_PAUSE, Preview, projectOfFiles } from "./support/preview";
import { hasEnded } from "./support/system";

const app = sharedApp({ maximized: true });
const preview = new Preview(app);

/** Asks for a range of a local file as the page's video elements do. */
const request = (path: string, range: string) =>
  app.page.evaluate(
    (path, range) =>
      new Promise<{ status: number; length: number; range: string | null }>((resolve) => {
        const request = new XMLHttpRequest();
        request.open("GET", window.kivo.assetUrl(path));
        request.setRequestHeader("Range", range);
        request.onloadend = () =>
          resolve({
            status: request.status,
            length: request.responseText.length,
            range: request.getResponseHeader("content-range"),
          });
        request.send();
      }),
    path,
    range,
  );

const refused = { status: 0, length: 0, range: null };

test("a range at or past a file's end is refused, and one that runs past it is cut", async () => {
  const path = app.writeFile("thousand.bin", "x".repeat(1000));
  for (const [range, answer] of [
    ["bytes=1000-", refused],
    ["bytes=5000-6000", refused],
    ["bytes=990-", { status: 206, length: 10, range: "bytes 990-999/1000" }],
    ["bytes=500-6000", { status: 206, length: 500, range: "bytes 500-999/1000" }],
    ["bytes=-10", { status: 206, length: 10, range: "bytes 990-999/1000" }],
  ] as const) {
    expect([range, await request(path, range)]).toEqual([range, answer]);
  }
  expect(await request(app.writeFile("empty.bin", ""), "bytes=0-")).toEqual(refused);
});

test("a video that shrinks, vanishes and comes back while it plays never ends the program", async () => {
  const original = await makeVideo(app.path("original.mp4"), { seconds: 20 });
  const video = app.path("playing.mp4");
  copyFileSync(original, video);
  await preview.open(
    projectOfFiles(sampleTrack("video", [sampleClip("a", 0, 20_000, { asset_id: video })])),
  );
  await app.click(PLAY_PAUSE);
  await expect.poll(() => preview.timeMs()).toBeGreaterThan(500);

  // Cut where the video has not been read yet, then seek past the cut and before it.
  truncateSync(video, 100_000);
  for (const timeMs of [15_000, 1000, 19_000]) await preview.seek(timeMs);
  expect(await request(video, "bytes=100000-")).toEqual(refused);
  expect(await request(video, "bytes=99990-")).toMatchObject({ status: 206, length: 10 });

  rmSync(video);
  await preview.seek(5000);
  copyFileSync(original, video);
  await preview.seek(10_000);
  await app.click(PLAY_PAUSE);

  expect(hasEnded(app.process)).toBe(false);
  expect(await app.invoke("project_new_default")).toMatchObject({ version: 1 });
});
