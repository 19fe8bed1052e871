import { beforeAll, expect, test } from "vitest";
import {
  FALLBACK_TEXT_BOX,
  STATIC_TEXT_ASSET_ID,
  SUBTITLE_LINE_ASSET_ID,
} from "../../ui/model/constants";
import { centredLayout } from "../../ui/model/layout";
import { sampleClip, sampleTrack } from "../../ui/model/samples";
import type { KivoClip, KivoProject, TrackKind } from "../../ui/model/types";
import { sharedApp } from "./support/fixture";
import { Inspector } from "./support/inspector";
import { makeVideo } from "./support/media";
import { Preview, projectOfFiles } from "./support/preview";
import { clipBlock, Timeline } from "./support/timeline";

const app = sharedApp();
beforeAll(() => app.resize(1280, 960));
const inspector = new Inspector(app);
const preview = new Preview(app);
const timeline = new Timeline(app);

const canUndo = () =>
  app.page.$eval(".timeline-history-btn", (button) => !(button as HTMLButtonElement).disabled);

/** A project of one track, with its sources' lengths as an import records them. */
async function openClips(kind: TrackKind, clips: KivoClip[], sourceMs = 3000) {
  const project: KivoProject = projectOfFiles(sampleTrack(kind, clips));
  const assets = project.assets.map((asset) => ({ ...asset, duration_ms: sourceMs }));
  await preview.open({ ...project, assets });
}

/** Clips of one 3 s video, or of one as long as `sourceMs`, end to end on the main track. */
async function openVideos(lengthsMs: number[], sourceMs = 3000) {
  const asset_id = await makeVideo(app.path(`clip-${sourceMs}.mp4`), { seconds: sourceMs / 1000 });
  let startMs = 0;
  const clips = lengthsMs.map((ms, index) => {
    const clip = sampleClip(`v${index}`, startMs, ms, { asset_id, layout: centredLayout(1, 1) });
    startMs += ms;
    return clip;
  });
  await openClips("video", clips, sourceMs);
}

test("a bounded field sends nothing while typed in, and takes a number past a bound as the bound", async () => {
  await openVideos([3000]);
  await inspector.select("v0");
  await inspector.openTab("Visual");
  for (const [label, text, shown] of [
    ["Brightness", "250", "200%"],
    ["Temperature", "-301", "0%"],
  ]) {
    await app.fill(inspector.field(label!), text!);
    // Still in the field: "2" and "25" were within the bounds, and must not have been sent.
    expect(await canUndo()).toBe(false);
    await app.press("Tab");
    await inspector.shows({ [label!]: shown! });
    await inspector.undo();
    await inspector.shows({ [label!]: "100%" });
    expect(await canUndo()).toBe(false);
  }
  await inspector.openTab("Audio");
  await inspector.enter("Fade In", "10.04");
  await inspector.enter("Volume", "201");
  await inspector.shows({ "Fade In": "10.0s", Volume: "200%" });
  await inspector.undo();
  await inspector.undo();
  await inspector.shows({ "Fade In": "0.0s", Volume: "100%" });
  expect(await canUndo()).toBe(false);

  // A whole number within the bounds is one step, sent when the field is left or on Enter.
  await app.fill(inspector.field("Fade In"), "9.96");
  await app.press("Return");
  await inspector.shows({ "Fade In": "10.0s" });
  await inspector.openTab("Visual");
  await inspector.enter("Brightness", "150");
  await inspector.shows({ Brightness: "150%" });
  await inspector.undo();
  await inspector.shows({ Brightness: "100%" });
  expect((await inspector.savedClip("v0")).audio_adjustments?.fadeIn).toBe(10);
});

test("the text toolbar's fields take typing, and an overshoot as the bound", async () => {
  const layout = { ...FALLBACK_TEXT_BOX, outlineWidth: 2, letterSpacing: 0, lineHeight: 1.2 };
  const text = sampleClip("text", 0, 2000, {
    asset_id: STATIC_TEXT_ASSET_ID,
    content: "Hi",
    layout,
  });
  await openClips("text", [text]);
  await inspector.select("text");
  await inspector.enter("Outline Width", "51");
  await inspector.enter("Letter Spacing", "-9999");
  await inspector.shows({ "Outline Width": "50", "Letter Spacing": "-50" });

  // Every keystroke used to rewrite the field as "1.0", so that the point went after it.
  await app.fill(inspector.field("Line Height"), "1.5");
  await inspector.shows({ "Line Height": "1.5" });
  await app.press("Tab");
  await inspector.enter("Outline Width", "7");
  await inspector.shows({ "Line Height": "1.5", "Outline Width": "7" });
  expect((await inspector.savedClip("text")).layout).toMatchObject({
    lineHeight: 1.5,
    outlineWidth: 7,
    letterSpacing: -50,
  });
});

test("the selected clip's edge at a fresh cut is trimmed, not the playhead dragged", async () => {
  await openVideos([3000]);
  await preview.seek(1500);
  await inspector.select("v0");
  await app.press("s");
  await expect
    .poll(() => timeline.spans("video"))
    .toEqual([
      [0, 1500],
      [1500, 1500],
    ]);
  const [left] = await app.page.$$eval(".track-clips .clip-block", (nodes) =>
    nodes.map((node) => node.getAttribute("data-clip-id")),
  );
  await app.click(await app.pointOf(clipBlock(left!), 0.25));
  const cut = await timeline.at("video", 1500);
  const playheadMs = await timeline.playheadMs();
  const pixelsPerMs = await timeline.pixelsPerMs();
  await app.drag(cut, { x: cut.x - 500 * pixelsPerMs, y: cut.y });

  await expect
    .poll(() => timeline.spans("video"))
    .toEqual([
      [0, 1000],
      [1000, 1500],
    ]);
  expect(await timeline.playheadMs()).toBe(playheadMs);
  // Away from the selected clip's edges the strip still takes the playhead.
  const playhead = await timeline.at("video", 1500);
  await app.drag(playhead, { x: playhead.x + 500 * pixelsPerMs, y: playhead.y });
  await expect.poll(() => timeline.playheadMs()).toBeGreaterThan(1900);
  expect(await timeline.spans("video")).toEqual([
    [0, 1000],
    [1000, 1500],
  ]);
});

test("a speed change ends the clip on a frame, and the next clip starts there", async () => {
  await openVideos([2500, 500], 2500);
  await inspector.select("v0");
  const setSpeed = async (percent: string) => {
    await app.fill(inspector.field("Speed"), percent);
    await app.press("Return");
  };
  await setSpeed("200");
  // 1250 ms lie between two frames; 1267 ms at twice the speed would play past the source's end.
  await expect
    .poll(() => timeline.spans("video"))
    .toEqual([
      [0, 1233],
      [1233, 500],
    ]);
  // The 2466 ms of source at half the speed would be 4932 ms; the nearest frame is at 4933 ms.
  await setSpeed("50");
  await expect
    .poll(() => timeline.spans("video"))
    .toEqual([
      [0, 4933],
      [4933, 500],
    ]);
  const { speed, duration_ms } = await inspector.savedClip("v0");
  expect([speed, duration_ms]).toEqual([0.5, 4933]);
});

test("the split of preview and timeline keeps its place through the banner and a resize", async () => {
  await openVideos([3000]);
  const timelineHeight = () =>
    app.page.$eval(".timeline-panel-container", (node) => node.getBoundingClientRect().height);
  const windowHeight = () => app.page.evaluate(() => window.innerHeight);
  await timeline.enlarge((await windowHeight()) - 150);
  const dragged = await timelineHeight();
  expect(dragged).toBeLessThan(170);

  await app.click(".top-bar ::-p-text(Open Project)");
  await app.chooseFiles(app.writeFile("bad.kivo.json", "{}"));
  await app.page.waitForSelector(".error-banner");
  expect(await timelineHeight()).toBe(dragged);
  await app.resize(1100, 800);
  expect(await timelineHeight()).toBe(dragged);
  await app.resize(1280, 960);
  expect(await timelineHeight()).toBe(dragged);
  await app.click(".top-bar ::-p-text(New Project)");
  await app.page.waitForSelector(".error-banner", { hidden: true });
  expect(await timelineHeight()).toBe(dragged);
});

test("a subtitle line's size, opacity, position and rotation are stored", async () => {
  const fields = { asset_id: SUBTITLE_LINE_ASSET_ID, content: "Line", layout: FALLBACK_TEXT_BOX };
  await openClips("subtitle", [sampleClip("line", 0, 2000, fields)]);
  await inspector.select("line");
  await inspector.hasTitle("Subtitles");
  await inspector.enter("Text Scale", "300");
  await inspector.enter("Opacity", "40");
  await inspector.enter("X", "12");
  await inspector.enter("Rotation", "90");
  await inspector.shows({ "Text Scale": "300", Opacity: "40", X: "12", Rotation: "90" });
  expect((await inspector.savedClip("line")).layout).toMatchObject({
    fontSize: 300,
    opacity: 0.4,
    x: 0.12,
    rotation: expect.closeTo(Math.PI / 2, 6),
  });
});
