import { copyFileSync } from "node:fs";
import { expect, test } from "vitest";
import { STATIC_TEXT_ASSET_ID, SUBTITLE_GROUP_ASSET_ID } from "../../ui/model/constants";
import { allClips } from "../../ui/model/project";
import { sampleClip, sampleTrack as track } from "../../ui/model/samples";
import type { ClipLayout, ImportedFontInfo, KivoProject } from "../../ui/model/types";
import { savedProject } from "./support/editor";
import { sharedApp } from "./support/fixture";
import { makeImage } from "./support/media";
import { Preview, projectOfFiles } from "./support/preview";
import { runProgram } from "./support/system";
import { clipBlock, Timeline } from "./support/timeline";

const app = sharedApp({ maximized: true });
const preview = new Preview(app);
const timeline = new Timeline(app);

const UNDO = '.timeline-history-btn[aria-label="Undo"]';

const text = (id: string, content: string, style: Partial<ClipLayout> = {}, startMs = 0) =>
  track("text", [
    sampleClip(id, startMs, 3000, {
      asset_id: STATIC_TEXT_ASSET_ID,
      content,
      layout: { x: 0.3, y: 0.4, w: 0.4, h: 0.2, fontSize: 100, ...style },
    }),
  ]);

const layoutsOf = (project: KivoProject) =>
  Object.fromEntries(allClips(project).map(({ id, layout }) => [id, layout!]));

const savedLayouts = async () => layoutsOf(await savedProject(app));

/** Within half a percent of the canvas. */
const roughly = (box: Partial<Record<keyof ClipLayout, number>>) =>
  Object.fromEntries(Object.entries(box).map(([key, value]) => [key, expect.closeTo(value, 2)]));

/** Offsets in the reference frame, to a pixel. */
const offsets = (...lines: number[][]) =>
  lines.map((line) => line.map((value) => expect.closeTo(value, -0.3)));

test("texts are measured into the project once, upright, and without an undo step", async () => {
  const monospace = await runProgram("fc-match", ["-f", "%{file}", "DejaVu Sans Mono"]);
  const sourcePath = app.path(`My "odd" font's.ttf`);
  copyFileSync(String(monospace), sourcePath);
  const font = await app.invoke<ImportedFontInfo>("import_font_file", { sourcePath });

  await preview.open(
    projectOfFiles(
      text("lines", "中文字\n\n文", { textAlign: "right" }),
      text("spaced", "中文字", { letterSpacing: 10, rotation: 1 }),
      text("vertical", "中文\n字", { textAlign: "vertical-left", lineHeight: 1.5 }),
      text("emoji", "中😀文", { autoSize: false, x: 0.45, w: 0.1, h: 0.3 }),
      text("imported", "iiWW", { fontFamily: font.family, fontFile: font.file }),
      text("later", "中文", {}, 5000),
    ),
  );
  await app.page.waitForFunction(() => document.fonts.status === "loaded");
  await app.painted();
  const project = await savedProject(app);
  const { lines, spaced, vertical, emoji, imported, later } = layoutsOf(project);

  // An ideograph is as wide as the font size.
  expect(lines!.charXOffsetsRef).toEqual(offsets([0, 100, 200], [], [200]));
  expect(lines!.charYOffsetsRef![2]![0]! - lines!.charYOffsetsRef![0]![0]!).toBeCloseTo(240, -0.7);
  expect(lines).toMatchObject(roughly({ x: 0.5 - 150 / 1920, w: 300 / 1920 }));

  // Letter spacing is in pixels of the reference frame, like the font size.
  expect(spaced!.charXOffsetsRef).toEqual(offsets([0, 110, 220]));
  expect(new Set(spaced!.charYOffsetsRef![0]).size).toBe(1);

  expect(vertical!.charYOffsetsRef).toEqual(offsets([0, 100], [0]));
  const [[right], [left]] = vertical!.charXOffsetsRef as [[number], [number]];
  expect(right - left).toBeCloseTo(150, -0.7);

  expect(emoji!.charXOffsetsRef![0]).toHaveLength(3);
  expect(emoji).toMatchObject(roughly({ w: emoji!.measuredTextWidthRef! / 1920, h: 0.3 }));
  expect(imported!.charXOffsetsRef).toEqual(offsets([0, 60.2, 120.4, 180.6]));
  expect(later!.measuredTextWidthRef).toBeUndefined();

  // Coming back to the texts lays them out anew, with the same result.
  await preview.seek(4000);
  await expect.poll(() => app.texts(".text-overlay-block")).toEqual([]);
  await preview.seek(0);
  await app.painted();
  expect(await savedLayouts()).toEqual(layoutsOf(project));
  expect(await app.page.$(`${UNDO}:disabled`)).not.toBeNull();
});

test("the subtitle under the playhead shows at the foot of the canvas", async () => {
  const subtitle_items = [
    { start_ms: 0, end_ms: 1000, text: "First <b>cue" },
    { start_ms: 2000, end_ms: 3000, text: "Second\ncue" },
  ];
  const group = sampleClip("cues", 0, 3000, { asset_id: SUBTITLE_GROUP_ASSET_ID, subtitle_items });
  await preview.open(projectOfFiles(track("subtitle", [group])));
  await expect.poll(() => app.texts(".subtitle-cue")).toEqual(["First <b>cue"]);
  await preview.seek(1000);
  await expect.poll(() => app.texts(".subtitle-cue")).toEqual([]);
  await preview.seek(2000);
  await expect.poll(() => app.texts(".subtitle-cue")).toEqual(["Second\ncue"]);

  const foot = await app.pointOf(".subtitle-cue", 0.5, 1);
  const wanted = await preview.point(0.5, 1 - (0.05 * 16) / 9);
  expect(Math.hypot(foot.x - wanted.x, foot.y - wanted.y)).toBeLessThan(2);
});

async function openPictures() {
  const asset_id = await makeImage(app.path("red.png"));
  const picture = (id: string, layout: ClipLayout) =>
    track("pip", [sampleClip(id, 0, 3000, { asset_id, layout })]);
  await preview.open(
    projectOfFiles(
      picture("left", { x: 0.1, y: 0.2, w: 0.2, h: 0.2, scaleX: -1 }),
      picture("right", { x: 0.6, y: 0.6, w: 0.2, h: 0.2, opacity: 0.5 }),
      text("title", "中文", { x: 0, y: 0.25 }),
    ),
  );
}

const handle = (name: string) => `.resize-handle[data-handle="${name}"]`;

/** Drags by fractions of the canvas. */
async function dragBy(from: Parameters<typeof app.drag>[0], dx: number, dy: number) {
  const start = await app.pointOf(from);
  const { w, h } = await preview.viewport();
  await app.drag(start, { x: start.x + dx * w, y: start.y + dy * h }, { steps: 2 });
}

test("a click selects a clip, and its handles move, resize and rotate it", async () => {
  await openPictures();
  const select = async (x: number, y: number, ids: string[]) => {
    await app.click(await preview.point(x, y));
    await expect.poll(() => timeline.selectedIds()).toEqual(ids);
  };
  await select(0.12, 0.25, ["left"]);
  await select(0.2, 0.35, ["title"]);
  expect(await app.page.$(`${UNDO}:disabled`)).not.toBeNull();
  await dragBy(handle("se"), 200 / 1920, 0);
  await select(0.9, 0.1, []);

  await select(0.7, 0.7, ["right"]);
  await dragBy(".transform-box", -0.1, -0.3);
  await expect.poll(async () => (await preview.pixel(0.55, 0.35))[0]).toBeGreaterThan(100);
  await dragBy(handle("w"), -0.1, 0.05);

  const centre = await preview.point(0.55, 0.4);
  const grip = await app.pointOf(".rotate-handle");
  const quarterTurn = { x: centre.x - (grip.y - centre.y) + 9, y: centre.y + (grip.x - centre.x) };
  const beforeRelease = () => expect.poll(() => app.texts(".rotation-tip")).toEqual(["90.0°"]);
  await app.holding("shift", () => app.drag(grip, quarterTurn, { steps: 2, beforeRelease }));

  const { right, title } = await savedLayouts();
  expect(right).toEqual(
    roughly({ x: 0.4, y: 0.3, w: 0.3, h: 0.2, rotation: Math.PI / 2, opacity: 0.5 }),
  );
  expect(title).toMatchObject({ autoSize: false, fontSize: expect.closeTo(200, -1) });
  expect(title).toMatchObject(roughly({ x: 0.2 - 100 / 1920, w: 400 / 1920 }));
});

test("several clips are moved and scaled together, each gesture one undo step", async () => {
  await openPictures();
  await app.click(clipBlock("left"));
  await app.holding("ctrl", () => app.click(clipBlock("right")));
  await dragBy(".group-box", 0.05, 0);
  await dragBy(handle("se"), -0.175, -0.15);
  expect(await savedLayouts()).toMatchObject({
    left: roughly({ x: 0.325, y: 0.35, w: 0.1, h: 0.1, scaleX: -1 }),
    right: roughly({ x: 0.575, y: 0.55, w: 0.1, h: 0.1, opacity: 0.5 }),
  });

  await app.click(UNDO);
  expect(await savedLayouts()).toMatchObject({
    left: roughly({ x: 0.15, w: 0.2 }),
    right: roughly({ x: 0.65, w: 0.2 }),
  });
});
