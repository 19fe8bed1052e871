import { chmodSync, copyFileSync, existsSync, mkdirSync, rmSync, symlinkSync } from "node:fs";
import { dirname } from "node:path";
import { beforeAll, expect, test } from "vitest";
import { DEFAULT_EXECUTABLE } from "./support/app";
import { assetCard, importMedia } from "./support/assets";
import { sharedApp } from "./support/fixture";
import { makeAudio, makeImage } from "./support/media";
import { recordMessages } from "./support/messages";
import { PROJECT_ROOT } from "./support/system";

const TOOLS = ["ffprobe", "ffmpeg"];

// Deeper than the lookup climbs from the program's folder, which has no tools of its own, so that
// the first candidates are those of the working folder and then those of the folders above it.
const program = () => app.path("program/in/a/deep/folder/editor");
const workingFolder = () => dirname(app.path("shared/tools/_"));
const app = sharedApp(() => {
  copyFileSync(DEFAULT_EXECUTABLE, program());
  return { executable: program(), workingFolder: workingFolder() };
});

const shared = () => app.path("shared");
const marker = () => app.path("planted tool ran");
const trustedTools = () => app.path("tools");

beforeAll(async () => {
  for (const name of TOOLS) {
    app.writeFile(`shared/tools/${name}`, `#!/bin/sh\necho ${name} >> "${marker()}"\n`, 0o755);
  }
  mkdirSync(trustedTools());
  for (const name of TOOLS)
    symlinkSync(`${PROJECT_ROOT}/build/tools/${name}`, `${trustedTools()}/${name}`);
  await makeImage(app.path("media/blue.png"), "color=blue:s=320x180");
  await makeAudio(app.path("media/tone.wav"));
  await app.reload();
  await recordMessages(app);
});

const probe = () => app.invoke("probe_media", { path: app.path("media/tone.wav") });

test("a tool in a working folder that others may write to never runs, the next in order does", async () => {
  chmodSync(shared(), 0o777);
  await app.click(".top-bar ::-p-text(New Project)");
  await importMedia(app, app.path("media/blue.png"), app.path("media/tone.wav"));
  await expect.poll(() => app.texts(".asset-type-badge")).toEqual(["Image", "Audio"]);
  await app.page.waitForSelector(`${assetCard("blue.png")} img`);
  expect(existsSync(marker())).toBe(false);

  // The error names where the tool belongs on this system, and why the one found did not run.
  rmSync(trustedTools(), { recursive: true });
  const beside = `${dirname(program())}/tools`;
  await expect(probe()).rejects.toThrow(
    `program not found: ffprobe. Please put it beside the app in ${beside}/ffprobe or ${beside}/ffprobe/ffprobe. Passed over ${shared()}/tools/ffprobe: other users could change it`,
  );
  expect(existsSync(marker())).toBe(false);

  // Were the folder the user's alone, the tool there would be the one.
  chmodSync(shared(), 0o755);
  await probe().catch(() => undefined);
  expect(existsSync(marker())).toBe(true);
});
