import { readdirSync, rmSync } from "node:fs";
import { join } from "node:path";
import { beforeAll, expect, test } from "vitest";
import { DEFAULT_VIDEO_ADJUSTMENTS } from "../../ui/model/constants";
import { centredLayout } from "../../ui/model/layout";
import { sampleClip, sampleTrack } from "../../ui/model/samples";
import type { KivoClip } from "../../ui/model/types";
import { savedProject } from "./support/editor";
import { sharedApp } from "./support/fixture";
import { Inspector } from "./support/inspector";
import { decodeFrame, decodeSamples, loudness, makeImage, makeVideo } from "./support/media";
import { expectLastMessage, recordMessages } from "./support/messages";
import { Preview, projectOfFiles } from "./support/preview";
import { Timeline } from "./support/timeline";

const app = sharedApp();
beforeAll(() => app.resize(1280, 960));
const inspector = new Inspector(app);
const preview = new Preview(app);
const timeline = new Timeline(app);

const DIALOG = ".replace-video-modal";
const GREY_PER_SECOND = 20;

/** A video whose shade of grey tells its own time. */
const makeClock = (seconds: number) =>
  makeVideo(app.path(`clock-${seconds}.mp4`), {
    video: `color=s=64x36:r=30,format=gray,geq=T*${GREY_PER_SECOND}`,
    seconds,
  });

const secondsOf = ([grey = NaN]: readonly number[]) => grey / GREY_PER_SECOND;

const previewShowsSecond = (seconds: number) =>
  expect.poll(async () => secondsOf(await preview.pixel())).toBeCloseTo(seconds, 0);

async function openClip(asset_id: string, fields: Partial<KivoClip> = {}) {
  const clip = sampleClip("clip", 0, 3000, { asset_id, layout: centredLayout(1, 1), ...fields });
  await preview.open(projectOfFiles(sampleTrack("video", [clip])));
  await recordMessages(app);
  await inspector.select("clip");
}

async function replaceWith(path: string, button = "Replace Video") {
  await inspector.press(button);
  await app.chooseFiles(path);
}

const dialogSays = (part: string, text: unknown) =>
  expect.poll(() => app.texts(`.replace-video-${part}`)).toEqual([text]);

const dialogCloses = () => app.page.waitForSelector(DIALOG, { hidden: true });

const filmstripPixels = () =>
  app.page.$$eval("canvas.replace-video-filmstrip-canvas", (canvases) =>
    canvases.map((canvas) => [...canvas.getContext("2d")!.getImageData(100, 50, 1, 1).data]),
  );

test("an image is replaced by an image only", async () => {
  await openClip(await makeImage(app.path("black.png"), "color=black:s=320x180"));
  await replaceWith(await makeClock(1), "Replace Image");
  await replaceWith(
    await makeImage(app.path("grey.jpg"), "color=0x646464:s=90x160"),
    "Replace Image",
  );
  await previewShowsSecond(5);
  await inspector.press("Fit to Canvas");
  await inspector.shows({ Scale: "32" });
  expect((await savedProject(app)).assets).toHaveLength(2);
  await inspector.undo();
  await inspector.undo();
  await previewShowsSecond(0);
});

test("a stretch of a longer video is chosen on the filmstrip", async () => {
  await openClip(await makeClock(3), { speed: 0.5, layout: centredLayout(0.5, 0.5) });
  await replaceWith(await makeClock(12));
  await dialogSays("preview-badge", "Trim Replace");
  await app.page.waitForSelector(".has-filmstrip");
  const pixels = await filmstripPixels();
  expect(pixels).toHaveLength(10);
  for (const [index, pixel] of pixels.entries()) {
    expect(secondsOf(pixel)).toBeCloseTo(0.15 + (11.85 * index) / 9, 0);
  }

  const strip = await app.pointOf(".replace-video-timeline", 0.95);
  await app.drag(strip, { x: strip.x - 620, y: strip.y });
  await dialogSays("status-primary", "Selection start 00:00:09:00");
  await app.click(await app.pointOf(".replace-video-selection", 0.9));
  await dialogSays("time-readout", expect.stringMatching(/^00:00:11:\d\d \/ 00:00:12:00$/));

  // The selection ends where the video does, and still plays in a loop.
  await app.press("space");
  await dialogSays("time-readout", expect.stringMatching(/^00:00:10:/));
  await app.press("space", "BackSpace");
  await dialogSays("play-btn", "▶");

  await app.click(`${DIALOG} .primary`);
  await expectLastMessage(app, "Video replaced successfully.");
  await previewShowsSecond(9);
  await inspector.shows({ Scale: "50", Speed: "100", Duration: "00:00:03:00" });
  const frame = await decodeFrame(await inspector.exported("replaced.mp4"), 1);
  expect(secondsOf(frame.pixel(frame.width / 2, frame.height / 2))).toBeCloseTo(10, 0);
  await inspector.undo();
  await previewShowsSecond(0);
});

test("a video is fitted to the clip, or used whole; a wrong file is refused", async () => {
  const video_adjustments = { ...DEFAULT_VIDEO_ADJUSTMENTS, tint: 90 };
  await openClip(await makeClock(3), { video_adjustments });
  await replaceWith(await makeImage(app.path("still.png")));
  await expectLastMessage(app, "Please choose a valid video file.");
  await replaceWith(app.writeFile("broken.mp4", "not a video"));
  await expectLastMessage(app, /^Failed to replace video: \S/);

  const long = await makeClock(12);
  for (const cancel of [() => app.press("Escape"), () => app.click({ x: 20, y: 300 })]) {
    await replaceWith(long);
    await app.boxOf(DIALOG);
    await cancel();
    await dialogCloses();
  }
  await expect.poll(() => app.page.$(".replace-video-filmstrip-source")).toBeNull();

  await replaceWith(long);
  await app.click("::-p-text(Smart speed fit duration)");
  await dialogSays("status-secondary", "Original 00:00:03:00 / Asset 00:00:12:00");
  await app.click(`${DIALOG} .primary`);
  await inspector.shows({ Speed: "400", Duration: "00:00:03:00" });
  expect((await inspector.savedClip("clip")).video_adjustments).toEqual(video_adjustments);

  // The web view cannot decode this one, which leaves the dialog without pictures but usable.
  await replaceWith(await makeVideo(app.path("old.avi"), { seconds: 1, audio: null }));
  await dialogSays("preview-badge", "Full Replace");
  await app.page.waitForSelector(".replace-video-filmstrip-fallback");
  await app.click("::-p-text(Reuse original clip effects)");
  await app.click(`${DIALOG} .primary`);
  await inspector.shows({ Speed: "100", Duration: "00:00:01:00" });
  expect((await inspector.savedClip("clip")).video_adjustments).toBeUndefined();
});

test("a trimmed clip shows the same stretch backwards once it is reversed", async () => {
  await openClip(await makeClock(12), { in_ms: 1000 });
  await previewShowsSecond(1);
  const overlay = app.page.waitForSelector(".reverse-progress-overlay");
  await inspector.press("Reverse Video");
  await overlay;
  await app.page.waitForSelector(".reverse-progress-overlay", { hidden: true });
  await expectLastMessage(app, "Reverse video completed.");
  await previewShowsSecond(4);

  await preview.open(await savedProject(app));
  const frame = await decodeFrame(await inspector.exported("reversed.mp4"), 2);
  expect(secondsOf(frame.pixel(10, 10))).toBeCloseTo(2, 0);
});

test("a page that comes in during a reversal covers the window until the reversal ends", async () => {
  // Long enough to outlast the reload many times over.
  const video = await makeVideo(app.path("long.mp4"), {
    video: "testsrc2=s=640x360:r=30",
    seconds: 30,
  });
  await openClip(video);
  await inspector.press("Reverse Video");
  await app.page.waitForSelector(".reverse-progress-overlay");
  await app.reload();
  await recordMessages(app);
  await app.page.waitForSelector(".reverse-progress-overlay");
  await app.page.waitForSelector(".reverse-progress-overlay", { hidden: true });
  await expectLastMessage(app, "Reverse video completed.");

  // The new page never took the file up; reversing the clip again takes it, with no second copy.
  const folder = join(app.dataFolder, "reversed");
  const videos = () => readdirSync(folder).filter((name) => name.endsWith(".mp4"));
  const before = videos();
  await openClip(video);
  await inspector.press("Reverse Video");
  await expectLastMessage(app, "Reverse video completed.");
  expect(videos()).toEqual(before);
  const { path } = (await savedProject(app)).assets.at(-1)!;
  expect(before.map((name) => join(folder, name))).toContain(path);
});

test("sound is detached beside the project, and restored", async () => {
  await openClip(await makeClock(3));
  await inspector.press("Detach Audio");
  await expectLastMessage(app, "Audio detached successfully.");
  expect(await timeline.spans("music")).toEqual([[0, 3000]]);
  const alone = loudness(await decodeSamples(await inspector.exported("detached.mp4")), 1, 2);
  expect(alone).toBeGreaterThan(0.03);

  await inspector.press("Restore Audio");
  await expectLastMessage(app, "Source audio restored.");
  const both = loudness(await decodeSamples(await inspector.exported("restored.mp4")), 1, 2);
  expect(both / alone).toBeCloseTo(2, 0);

  const { path } = (await savedProject(app)).assets.at(-1)!;
  expect(path).toMatch(/\/projects\/\d+\.media\/audio\/[^/]+\.wav$/);
  await inspector.undo();
  await inspector.undo();
  await expect.poll(() => timeline.spans("music")).toEqual([]);
});

test("a failed detach or reversal says so, and takes the overlay down", async () => {
  async function reversalFails(cause: string | RegExp) {
    await inspector.press("Reverse Video");
    await expectLastMessage(app, cause);
    expect(await app.page.$(".reverse-progress-overlay")).toBeNull();
    await app.page.waitForSelector('button[title="Reverse Video"]:enabled');
  }

  const video = await makeClock(3);
  await openClip(video, { in_ms: 1000, duration_ms: 2000 });
  await previewShowsSecond(1);
  rmSync(video);
  await inspector.press("Detach Audio");
  await expectLastMessage(app, "Failed to detach audio: Input video file does not exist");
  await reversalFails(
    `Reverse failed: FFmpeg reverse failed (${video}: No such file or directory)`,
  );

  // A call that fails before the core takes it up comes with no event.
  await app.page.evaluate(() => {
    const { invoke } = window.kivo;
    window.kivo.invoke = (name, args) => invoke(name, name.includes("reverse") ? {} : args);
  });
  await reversalFails(/^Reverse failed: .*inputPath/);
  expect(await inspector.savedClip("clip")).toMatchObject({ asset_id: video });
});
