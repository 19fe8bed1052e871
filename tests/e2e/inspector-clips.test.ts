import { beforeAll, expect, test } from "vitest";
import { DEFAULT_AUDIO_ADJUSTMENTS, DEFAULT_VIDEO_ADJUSTMENTS } from "../../ui/model/constants";
import { centredLayout } from "../../ui/model/layout";
import { sampleClip, sampleTrack } from "../../ui/model/samples";
import { savedProject } from "./support/editor";
import { sharedApp } from "./support/fixture";
import { Inspector } from "./support/inspector";
import {
  colorDistance,
  decodeFrame,
  decodeSamples,
  loudness,
  makeAudio,
  makeImage,
  makeVideo,
  probe,
  type Rgb,
} from "./support/media";
import { Preview, projectOfFiles } from "./support/preview";
import { Timeline } from "./support/timeline";

const app = sharedApp();
beforeAll(() => app.resize(1280, 960));
const inspector = new Inspector(app);
const preview = new Preview(app);
const timeline = new Timeline(app);

const RED: Rgb = [255, 0, 0];
const GREEN: Rgb = [0, 255, 0];
const BLUE: Rgb = [0, 0, 255];
const COLOR_TOLERANCE = 45;

/** 4:3; red and green side by side above blue. */
const QUARTERS = [
  "color=red:s=320x240:r=30",
  "drawbox=x=160:h=120:color=lime:t=fill",
  "drawbox=y=120:color=blue:t=fill",
].join();

const previewShows = (x: number, y: number, color: Rgb) =>
  expect
    .poll(async () => colorDistance(await preview.pixel(x, y), color))
    .toBeLessThan(COLOR_TOLERANCE);

/** Two clips of 3 s on the main track, the first selected. */
async function openVideos() {
  const asset_id = await makeVideo(app.path("quarters.mp4"), { video: QUARTERS, seconds: 3 });
  const fields = { asset_id, layout: centredLayout(1, 1) };
  const clips = [sampleClip("first", 0, 3000, fields), sampleClip("second", 3000, 3000, fields)];
  await preview.open(projectOfFiles(sampleTrack("video", clips)));
  await inspector.select("first");
  await inspector.hasTitle("Video Edit");
}

test("the view follows the selection: project facts, a notice, or the clip's panel", async () => {
  const still = await makeImage(app.path("still.PNG"));
  const sound = await makeAudio(app.path("sound.MP3"));
  const tracks = [
    sampleTrack("video", [
      sampleClip("still", 0, 2000, { asset_id: still, layout: centredLayout(1, 1) }),
      sampleClip("orphan", 2000, 2000, { asset_id: "lost" }),
    ]),
    sampleTrack("music", [sampleClip("sound", 2200, 2000, { asset_id: sound })]),
  ];
  await preview.open({ ...projectOfFiles(...tracks), fps: 25 });
  await expect
    .poll(() => app.texts(".draft-info-value"))
    .toEqual(["Sample", "1.kivo.json", "16:9", "1920 x 1080", "25 FPS", "00:00:04:05"]);

  const panels = { still: "Image Edit", orphan: "Video Edit", sound: "Audio Edit" };
  for (const [clipId, title] of Object.entries(panels)) {
    await inspector.select(clipId);
    await inspector.hasTitle(title);
  }
  await app.holding("ctrl", () => inspector.select("still"));
  await expect
    .poll(() => app.texts(".inspector-panel"))
    .toEqual(["Editing multiple assets at the same time is not supported."]);
});

test("the transform buttons show in the preview and can be undone", async () => {
  await openVideos();
  await previewShows(0.25, 0.25, RED);
  await inspector.press("Flip Vertical");
  await previewShows(0.25, 0.25, BLUE);
  await inspector.undo();
  await inspector.press("Rotate");
  await previewShows(0.6, 0.25, RED);
  await inspector.shows({ Rotation: "90" });
  await inspector.press("Fill Canvas");
  await inspector.shows({ Horizontal: "0", Vertical: "-17", Scale: "100", Rotation: "0" });
  await inspector.press("Stretch to Fill");
  await inspector.shows({ Vertical: "0" });
  await inspector.press("Fit to Canvas");
  await inspector.shows({ Horizontal: "13", Scale: "75" });

  // The second clip is not under the playhead, so the preview cannot tell its shape.
  await inspector.select("second");
  await inspector.shows({ Scale: "100" });
  await inspector.press("Fit to Canvas");
  await inspector.shows({ Scale: "75" });
});

test("a field ignores nonsense, and a typed number or a drag is one undo step", async () => {
  await openVideos();
  for (const text of ["e", "", "0"]) await inspector.enter("Scale", text);
  await inspector.enter("Opacity", "250");
  await inspector.shows({ Scale: "100", Opacity: "100" });
  await inspector.enter("Scale", "30");
  await inspector.undo();
  await inspector.shows({ Scale: "100" });
  const opacity = inspector.slider("Opacity");
  await app.drag(await app.pointOf(opacity, 0.95), await app.pointOf(opacity, 0));
  await inspector.shows({ Opacity: "0" });
  await inspector.undo();
  await inspector.shows({ Opacity: "100" });
});

test("a placed clip is saved, reopened and exported where the preview shows it", async () => {
  await openVideos();
  await inspector.press("Fit to Canvas");
  await inspector.enter("Scale", "37.5");
  await inspector.press("Reset", "Flip Horizontal");
  await inspector.enter("Horizontal", "50");
  const expected = [
    [0.6, 0.1, GREEN],
    [0.8, 0.1, RED],
    [0.7, 0.4, BLUE],
  ] as const;
  for (const [x, y, color] of expected) await previewShows(x, y, color);

  await preview.open(await savedProject(app));
  const frame = await decodeFrame(await inspector.exported("moved.mp4"), 1);
  for (const [x, y, color] of expected) {
    const pixel = frame.pixel(x * frame.width, y * frame.height);
    expect(colorDistance(pixel, color)).toBeLessThan(COLOR_TOLERANCE);
  }
});

test("speed and duration follow each other, and a clip keeps at least 200 ms", async () => {
  await openVideos();
  const firstLasts = (ms: number) =>
    expect
      .poll(() => timeline.spans("video"))
      .toEqual([
        [0, ms],
        [ms, 3000],
      ]);

  await inspector.enter("Speed", "200");
  await inspector.shows({ Duration: "00:00:01:15" });
  await firstLasts(1500);
  await inspector.undo();
  await firstLasts(3000);

  await inspector.enter("Duration", "00:00:00:00");
  await inspector.shows({ Speed: "1500", Duration: "00:00:00:06" });
  await inspector.enter("Speed", "10000");
  await inspector.shows({ Speed: "1500", Duration: "00:00:00:06" });
  await inspector.enter("Duration", "00:00:00:45");
  await inspector.shows({ Speed: "200", Duration: "00:00:01:15" });

  await app.click(inspector.stepButton("Duration", "up"));
  await inspector.enter("Speed", "0");
  await inspector.enter("Duration", "1:2:3");
  // A mere visit must not round the duration to frames.
  await app.click(inspector.field("Duration"));
  await app.press("Return");
  expect(await inspector.savedClip("first")).toMatchObject({
    duration_ms: 1533,
    speed: expect.closeTo(3000 / 1533),
  });

  await app.fill(inspector.field("Duration"), "00:00:09:00");
  await inspector.select("second");
  await inspector.shows({ Speed: "100", Duration: "00:00:03:00" });
  const [, [startMs = 0] = []] = await timeline.spans("video");
  const { seconds } = await probe(await inspector.exported("retimed.mp4"));
  expect(seconds).toBeCloseTo((startMs + 3000) / 1000, 0);
});

test("a typed speed stops where the clip would fall below 200 ms, and undoes in one step", async () => {
  const asset_id = await makeVideo(app.path("quarters4.mp4"), { video: QUARTERS, seconds: 4 });
  const clip = sampleClip("only", 0, 4000, { asset_id, layout: centredLayout(1, 1) });
  await preview.open(projectOfFiles(sampleTrack("video", [clip])));
  await inspector.select("only");
  const undoButton = ".timeline-history-btn:first-child";
  const canUndo = () =>
    app.page.$eval(undoButton, (button) => !(button as HTMLButtonElement).disabled);

  for (const leave of ["Return", "Tab"]) {
    await preview.seek(3000);
    await expect.poll(() => preview.timeMs()).toBe(3000);
    await app.fill(inspector.field("Speed"), "99999");
    await app.press(leave);
    // 20 times as fast plays the 4 s in 200 ms; the playhead stays on the clip's last frame.
    await inspector.shows({ Speed: "2000", Duration: "00:00:00:06" });
    await expect.poll(() => timeline.spans("video")).toEqual([[0, 200]]);
    await expect.poll(() => preview.timeMs()).toBe(167);
    await previewShows(0.25, 0.25, RED);
    await app.click(undoButton);
    await inspector.shows({ Speed: "100", Duration: "00:00:04:00" });
    await expect.poll(() => timeline.spans("video")).toEqual([[0, 4000]]);
    expect(await canUndo()).toBe(false);
  }

  await app.click(inspector.stepButton("Duration", "down"));
  await inspector.enter("Duration", "00:00:00:02");
  await inspector.shows({ Duration: "00:00:00:06" });
  await app.click(undoButton);
  await inspector.shows({ Speed: "101", Duration: "00:00:03:29" });
  expect(await canUndo()).toBe(true);
});

test("picture and sound settings are stored whole, reset by section, and exported", async () => {
  await openVideos();
  await inspector.openTab("Visual");
  await inspector.enter("Brightness", "-50");
  await inspector.enter("Contrast", "12.5");
  await inspector.enter("Temperature", "250");
  await inspector.shows({ Brightness: "0%", Contrast: "13%", Temperature: "250%" });
  await inspector.press("Reset Tone");
  await inspector.shows({ Contrast: "50%", Temperature: "250%" });
  await inspector.enter("Saturation", "0");
  await inspector.press("Reset Color");
  const colorfulness = (pixel: Rgb) => Math.max(...pixel) - Math.min(...pixel);
  await expect.poll(async () => colorfulness(await preview.pixel(0.25, 0.25))).toBeLessThan(10);

  await inspector.openTab("Audio");
  await inspector.enter("Fade In", "0.2");
  await app.click(inspector.stepButton("Fade In", "up"));
  await inspector.enter("Fade Out", "x1");
  await inspector.enter("Volume", "50x");
  await inspector.shows({ "Fade In": "0.3s", "Fade Out": "0.0s", Volume: "50%" });
  await app.page.select(".audio-select", "gate");
  await inspector.press("Enhanced Bass");
  await inspector.openTab("Reverb");
  await inspector.press("Warm");
  await expect.poll(() => app.texts(".selected > .preset-label")).toEqual(["Warm"]);
  const clip = await inspector.savedClip("first");
  expect(clip.video_adjustments).toEqual({ ...DEFAULT_VIDEO_ADJUSTMENTS, saturation: 0 });
  expect(clip.audio_adjustments).toEqual({
    ...DEFAULT_AUDIO_ADJUSTMENTS,
    fadeIn: 0.3,
    volume: 50,
    noiseReduction: "gate",
    equalizer: "enhanced-bass",
    reverb: "warm",
  });

  await inspector.press("Reset Effects");
  await inspector.select("second");
  await inspector.shows({ Volume: "100%" });
  const output = await inspector.exported("adjusted.mp4");
  expect(colorfulness((await decodeFrame(output, 1)).pixel(100, 100))).toBeLessThan(10);
  const samples = await decodeSamples(output);
  expect(loudness(samples, 1, 2) / loudness(samples, 4, 5)).toBeCloseTo(0.5, 1);
});
