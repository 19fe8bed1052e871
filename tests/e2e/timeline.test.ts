import { beforeAll, expect, test } from "vitest";
import { STATIC_TEXT_ASSET_ID, SUBTITLE_GROUP_ASSET_ID } from "../../ui/model/constants";
import { findClip } from "../../ui/model/project";
import { sampleClip, sampleProject, sampleTrack, spansOf } from "../../ui/model/samples";
import type { KivoAsset, KivoTrack, TrackKind } from "../../ui/model/types";
import { openProject, savedProject } from "./support/editor";
import { sharedApp } from "./support/fixture";
import type { Point } from "./support/input";
import { makeAudio, makeImage, makeVideo } from "./support/media";
import { expectLastMessage, reloadRecordingMessages } from "./support/messages";
import { clipBlock, LANE_AREA, Timeline } from "./support/timeline";

const app = sharedApp({ maximized: true });
const timeline = new Timeline(app);
let assets: KivoAsset[];

const UNDO = 'button[aria-label="Undo"]';
const REDO = 'button[aria-label="Redo"]';
const card = (name: string) => `.asset-card-title[title="${name}"]`;
const control = (row: number, name: string) =>
  `.track-header[data-ui-order="${row}"] [data-control="${name}"]`;
const beside = ({ x, y }: Point, dx: number) => ({ x: x + dx, y });
const music = (id: string, startMs: number) => sampleClip(id, startMs, 4000, { asset_id: "sound" });

const expectSpans = (kind: TrackKind, ...spans: number[][]) =>
  expect.poll(() => timeline.spans(kind)).toEqual(spans);
const expectSelection = (...ids: string[]) =>
  expect.poll(() => timeline.selectedIds()).toEqual(ids);
const canUndo = () => app.page.$eval(UNDO, (button) => !button.disabled);

/** To within the 36 ms of one pixel and half a frame. */
const near = (ms: number) => expect.toSatisfy((actual) => Math.abs(actual - ms) < 55, `near ${ms}`);

/** Opens a project with a video of 10 s, an image and a sound of 4 s, and waits for their probes. */
async function arrange(...tracks: KivoTrack[]) {
  await reloadRecordingMessages(app);
  await timeline.enlarge(480);
  await openProject(app, { ...sampleProject(...tracks), assets });
  await expect.poll(() => app.page.$$("img.asset-thumb")).toHaveLength(2);
}

beforeAll(async () => {
  const paths = {
    video: await makeVideo(app.path("film.mp4"), { seconds: 10, audio: null }),
    image: await makeImage(app.path("photo.jpg")),
    sound: await makeAudio(app.path("tune.wav"), { seconds: 4 }),
  };
  assets = Object.entries(paths).map(([id, path]) => ({ id, path, added_at_ms: 1 }));
});

test("without a project the timeline offers to make one, which has no file until it is saved", async () => {
  await app.click(".timeline-empty-btn::-p-text(New Project)");
  await expect.poll(() => app.texts(".track-name")).toHaveLength(6);
  expect(await app.page.$(".timeline-empty-state")).toBeNull();

  const saveLocation = async () => (await app.texts(".draft-info-value"))[1];
  expect(await saveLocation()).toBe("Not saved");
  await savedProject(app);
  await expect.poll(saveLocation).toMatch(/\.kivo\.json$/);
});

test("media are dragged onto the tracks that take them", async () => {
  const paths = [await makeAudio(app.path("speech.wav"), { seconds: 7 })];
  await app.invoke("local_library_add", { paths });
  await arrange(sampleTrack("video"));
  /** Held by its card's left edge, the medium starts under the pointer. */
  const drop = async (name: string, to: Point, beforeRelease?: () => Promise<void>) =>
    app.drag(beside(await app.pointOf(card(name), 0), 1), beside(to, 2), { beforeRelease });

  await drop("film.mp4", await timeline.at("video", 8000));
  await expectSpans("video", [0, 10_000]);
  expect(await app.texts(".clip-block")).toEqual(["film.mp4\n00:00:10:00"]);

  await drop("photo.jpg", await timeline.at("video", 3000));
  await expectSpans("video", [0, 3000], [3000, 10_000]);

  await drop("tune.wav", await timeline.at("music", 13_200), async () => {
    await expect.poll(() => timeline.spans("music", ".ghost-preview")).toEqual([[13_000, 4000]]);
    expect(await app.page.$$(".ghost-preview, .dragging-asset-preview")).toHaveLength(1);
    expect(await app.page.$$(".snap-line")).toHaveLength(6);
    expect((await app.texts(".timeline-tooltip"))[0]).toContain("End: 00:00:17:00");
  });
  await expectSpans("music", [13_000, 4000]);
  expect(await app.texts(".track-name")).toContain("Music 2");

  await drop("tune.wav", await timeline.at("music", 15_000));
  await expectLastMessage(app, "The target position is already occupied.");
  await drop("tune.wav", await timeline.at("pip", 5000));
  await expectLastMessage(app, "This track does not support this asset type.");
  await drop("film.mp4", await timeline.at("ruler", 5000), async () => {
    await expect.poll(() => app.texts(".dragging-asset-preview")).toEqual(["film.mp4"]);
  });

  // A library medium is probed on its way, and snaps by its true end.
  await app.click("::-p-text(Local Assets)");
  await drop("speech.wav", await timeline.at("voice", 6100), () =>
    expect.poll(() => timeline.spans("voice", ".ghost-preview")).toEqual([[6000, 7000]]),
  );
  await expectSpans("voice", [6000, 7000]);

  await app.click(".asset-tab[title=Text]");
  await drop("Static Subtitle", await timeline.at("text", 3100));
  await expectSpans("text", [3000, 3000]);

  await app.doubleClick(await timeline.at("text", 4000));
  await app.page.waitForSelector("textarea:focus");

  const saved = (await savedProject(app)).timeline.tracks.flatMap((track) => track.clips);
  expect(saved.map((clip) => clip.asset_id)).toEqual([
    "image",
    "video",
    STATIC_TEXT_ASSET_ID,
    "sound",
    expect.stringMatching(/^asset-/),
  ]);
  expect(await app.page.$(".asset-dragging, .dragging-asset-preview, .snap-line")).toBeNull();
});

test("a click only selects; a drag moves, snaps and can be undone", async () => {
  await arrange(
    sampleTrack("video", [sampleClip("a", 0, 4000), sampleClip("b", 4000, 6000)]),
    // Between two frames, and within snapping reach of the end of "b".
    sampleTrack("music", [music("m", 10_210)]),
  );
  const grip = await app.pointOf(clipBlock("m"));
  await app.drag(grip, beside(grip, 4), { steps: 2 });
  await expectSelection("m");
  await app.click(".clip-trim-handle.left");
  await app.holding("ctrl", () => app.click(clipBlock("b")));
  await expectSelection("b", "m");
  expect(await app.page.$(".clip-trim-handle")).toBeNull();
  await app.holding("ctrl", () => app.click(clipBlock("m")));
  await expectSelection("b");
  expect(await canUndo()).toBe(false);

  await app.hover(clipBlock("a"));
  await expect
    .poll(() => app.texts(".timeline-tooltip"))
    .toEqual(["film.mp4\nStart: 00:00:00:00\nEnd: 00:00:04:00\nDuration: 00:00:04:00"]);

  await app.drag(await timeline.at("video", 1000), await timeline.at("video", 9500));
  await expectSpans("video", [0, 6000], [6000, 4000]);
  await app.drag(await timeline.at("video", 2000), await timeline.at("pip", 16_000));
  await expectSpans("video", [0, 4000]);
  await expectSpans("pip", [14_200, 6000]);

  await app.click(UNDO);
  await app.click(UNDO);
  await expectSpans("video", [0, 4000], [4000, 6000]);
  expect(await canUndo()).toBe(false);
  await app.click(REDO);
  await expectSpans("video", [0, 6000], [6000, 4000]);
});

test("trims follow the speed, ripple the main track and stop at neighbours", async () => {
  await arrange(
    sampleTrack("video", [
      sampleClip("fast", 0, 3000, { speed: 2 }),
      sampleClip("still", 3000, 3000, { asset_id: "image" }),
    ]),
    sampleTrack("pip", [sampleClip("p", 2000, 3000, { speed: 2 }), sampleClip("q", 5500, 2000)]),
  );
  await app.click(clipBlock("fast"));
  await app.drag(".clip-trim-handle.right", await timeline.at("video", 15_000), {
    beforeRelease: async () => {
      await expectSpans("video", [0, 5000], [5000, 3000]);
      expect(await canUndo()).toBe(false);
    },
  });

  await app.click(clipBlock("p"));
  await app.drag(".clip-trim-handle.right", await timeline.at("pip", 9000));
  await expectSpans("pip", [2000, 3500], [5500, 2000]);
  await app.drag(".clip-trim-handle.left", await timeline.at("pip", 5060));
  await expectSpans("pip", [5000, 500], [5500, 2000]);

  const saved = await savedProject(app);
  expect(spansOf(saved, "video")).toEqual([
    [0, 5000],
    [5000, 3000],
  ]);
  expect(findClip(saved, "p")?.clip.in_ms).toBe(6000);
  await app.click(UNDO);
  await expectSpans("pip", [2000, 3500], [5500, 2000]);
});

test("split, delete and marquee by pointer and keys; locked and hidden tracks are spared", async () => {
  await arrange(
    sampleTrack("video", [sampleClip("a", 0, 10_000)]),
    sampleTrack("pip", [sampleClip("p", 1000, 8000)]),
    sampleTrack("music", [music("m", 1000), music("n", 12_000)]),
  );
  // The rows: main video, two for pictures, text, two for music, voice, subtitles.
  await app.click(control(1, "visibility"));
  await app.click(control(4, "lock"));
  await app.click(control(0, "mute"));
  await app.click(await timeline.at("ruler", 3000));
  await app.click(".playhead-scissors");
  await expectSpans("video", [0, near(3000)], [near(3000), near(7000)]);
  await expectSpans("pip", [1000, 8000]);
  await expectSpans("music", [1000, 4000], [12_000, 4000]);

  // The slider keeps the focus, and with it the keys, until the timeline is pressed.
  await app.click(await timeline.at("voice", 6000));
  await app.click(".timeline-zoom-slider");
  await app.click(await timeline.at("pip", 2000));
  // A dialog keeps the keys from the timeline behind it.
  await app.click(".top-bar ::-p-text(Export Video)");
  await app.press("s");
  await app.click(".export-modal ::-p-text(Close)");
  await app.page.waitForSelector(".export-modal", { hidden: true });
  await expectSpans("pip", [1000, 8000]);
  await app.press("s");
  await expectSpans("pip", [1000, near(5000)], [near(6000), near(3000)]);

  await app.drag(await timeline.at("voice", 2500), await timeline.at("pip", 2000));
  await expectSelection("p", "m");
  await app.holding("ctrl", async () =>
    app.drag(await timeline.at("voice", 17_000), await timeline.at("music", 15_000)),
  );
  await expectSelection("p", "m", "n");
  await app.press("BackSpace");
  await expectLastMessage(app, 'Track "Music 1" is locked');
  await expectSelection();
  await app.drag(clipBlock("n"), await timeline.at("voice", 14_000));
  await expectLastMessage(app, 'Source track "Music 1" is locked');

  await app.click(await timeline.at("video", 1500));
  await app.press("Delete");
  await expect.poll(() => timeline.spans("video")).toHaveLength(2);
  await app.press("BackSpace");
  await expectSpans("video", [0, near(7000)]);
  await app.click(clipBlock("p"));
  await app.click(".timeline-tool-btn-delete");
  await expectSpans("pip", [near(6000), near(3000)]);

  const flagged = (await savedProject(app)).timeline.tracks.flatMap((track) =>
    (["locked", "muted", "hidden"] as const)
      .filter((flag) => track[flag])
      .map((flag) => [track.id, flag]),
  );
  expect(flagged).toEqual([
    ["video", "muted"],
    ["pip", "hidden"],
    ["music", "locked"],
  ]);
});

test("scrubbing and dragging scroll a long timeline, and zooming keeps its middle", async () => {
  const still = (id: string, startMs: number) =>
    sampleClip(id, startMs, 5000, { asset_id: "image" });
  await arrange(sampleTrack("pip", [still("early", 10_000), still("late", 200_000)]));
  const area = await app.boxOf(LANE_AREA);
  const middleMs = async () =>
    ((await timeline.scrollLeft()) + area.width / 2) / (await timeline.pixelsPerMs());
  const scrollsPast = (px: number) => () =>
    expect.poll(() => timeline.scrollLeft()).toBeGreaterThan(px);

  await app.drag(".playhead-handle", await timeline.at("ruler", 20_000));
  await expect.poll(() => timeline.playheadMs()).toEqual(near(20_000));
  await app.drag(".playhead-scissors", await timeline.at("music", 12_000));
  await expect.poll(() => timeline.playheadMs()).toEqual(near(12_000));
  await expectSpans("pip", [10_000, 5000]);
  expect(await canUndo()).toBe(false);

  const atEdge = { x: area.x + area.width - 5, y: (await timeline.at("pip", 0)).y };
  await app.drag(await timeline.at("pip", 14_000), atEdge, { beforeRelease: scrollsPast(100) });
  const visibleMs = area.width / (await timeline.pixelsPerMs());
  await expect
    .poll(async () => (await timeline.spans("pip"))[0]?.[0])
    .toBeGreaterThan(visibleMs - 1000);

  const scrolledPx = await timeline.scrollLeft();
  await app.drag(".playhead-handle", atEdge, { beforeRelease: scrollsPast(scrolledPx + 100) });
  expect(await timeline.playheadMs()).toBeGreaterThan(visibleMs + 6000);

  const pausedMs = await middleMs();
  await app.click('[title="Play/Pause"]');
  await app.page.waitForSelector(".playhead-scissors", { hidden: true });
  await app.click(await timeline.at("ruler", pausedMs));
  await app.page.waitForSelector(".playhead-scissors");
  expect(await timeline.playheadMs()).toEqual(near(pausedMs));

  const before = await middleMs();
  await app.click('button[aria-label="Zoom in"]');
  await expect.poll(() => timeline.zoomLevel()).toBe(58);
  expect(await middleMs()).toEqual(near(before));

  await app.drag(".timeline-zoom-slider", beside(await app.pointOf(".timeline-zoom-slider"), -100));
  await expect.poll(() => timeline.zoomLevel()).toBe(0);
  await app.page.waitForSelector(clipBlock("late"));
  await savedProject(app);
  await app.click("::-p-text(New Project)");
  await expect.poll(() => timeline.zoomLevel()).toBe(50);
});

test("a click on a cue chooses it for the inspector", async () => {
  const subtitle_items = [
    { start_ms: 2000, end_ms: 6000, text: "First" },
    { start_ms: 7000, end_ms: 12_000, text: "Second" },
  ];
  const group = sampleClip("group", 2000, 10_000, {
    asset_id: SUBTITLE_GROUP_ASSET_ID,
    subtitle_items,
  });
  await arrange(sampleTrack("video"), sampleTrack("subtitle", [group]));
  expect(await timeline.spans("subtitle", "[data-subtitle-index]")).toEqual([
    [0, 4000],
    [5000, 5000],
  ]);
  await app.click('[data-subtitle-index="1"]');
  await expectSelection("group");
  await expect
    .poll(() => app.page.$eval(".inspector-panel textarea", (field) => field.value))
    .toBe("Second");
});
