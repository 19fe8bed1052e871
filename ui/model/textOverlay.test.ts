import { expect, test } from "vitest";
import { FALLBACK_TEXT_BOX, SUBTITLE_GROUP_ASSET_ID } from "./constants";
import { findClip } from "./project";
import { sampleClip as clip, sampleProject, sampleTrack as track } from "./samples";
import {
  applyTextMeasurement,
  collectTextClips,
  measuredPieces,
  subtitleAt,
  textBlockOffset,
} from "./textOverlay";
import { textStyleOf } from "./textStyle";
import type { KivoProject } from "./types";

test("the texts under the playhead show, and the one being edited is laid out unseen", () => {
  const project = sampleProject(
    track("text", [clip("a", 0, 1000, { content: "A" }), clip("b", 1000, 1000, { content: "B" })]),
    track("text", [clip("hidden", 0, 2000, { content: "H" })], { id: "2", hidden: true }),
    track("text", [clip("empty", 0, 2000, { content: "" })], { id: "3" }),
  );
  expect(collectTextClips(project, 1000, "a")).toEqual([
    { id: "a", content: "A", layout: FALLBACK_TEXT_BOX, visible: false },
    { id: "b", content: "B", layout: FALLBACK_TEXT_BOX, visible: true },
  ]);
});

test("the highest track with a cue gives the subtitle", () => {
  const subtitle_items = [
    { start_ms: 0, end_ms: 500, text: "first" },
    { start_ms: 900, end_ms: 3000, text: "second" },
  ];
  const group = { asset_id: SUBTITLE_GROUP_ASSET_ID, content: "SRT Subtitles", subtitle_items };
  const project = sampleProject(
    track("subtitle", [clip("line", 0, 600, { content: "below" })]),
    track("subtitle", [clip("group", 0, 2000, group)], { id: "2" }),
  );
  const shown = [0, 500, 700, 1000, 2500].map((timeMs) => subtitleAt(project, timeMs));
  expect(shown).toEqual(["first", "below", undefined, "second", undefined]);
});

test.each([
  ["left", 0],
  ["center", 100],
  ["right", 200],
  ["vertical-left", -10],
  ["vertical-center", 100],
  ["vertical-right", 210],
] as const)("a block aligned %s starts at %d", (textAlign, x) => {
  const style = textStyleOf({ ...FALLBACK_TEXT_BOX, textAlign, lineHeight: 1.5 });
  expect(textBlockOffset(style, 40, { w: 300, h: 100 }, { w: 100, h: 60 })).toEqual({ x, y: 20 });
});

test.each([
  ["follows its text", FALLBACK_TEXT_BOX, [0.4, 0.45, 0.2, 0.1]],
  [
    "sized by hand only grows",
    { x: 0.45, y: 0.35, w: 0.1, h: 0.3, autoSize: false },
    [0.4, 0.35, 0.2, 0.3],
  ],
])("a box %s, and measuring it again changes nothing", (_, layout, box) => {
  const measurement = {
    measuredTextWidthRef: 384,
    measuredTextHeightRef: 108,
    charXOffsetsRef: [[0]],
    charYOffsetsRef: [[0]],
  };
  const measure = (project: KivoProject) => applyTextMeasurement(project, "a", measurement);

  const measured = measure(sampleProject(track("text", [clip("a", 0, 1000, { layout })])));
  const [x, y, w, h] = box.map((value) => expect.closeTo(value));
  expect(findClip(measured, "a")!.clip.layout).toMatchObject({ x, y, w, h, ...measurement });
  expect(measure(measured)).toBe(measured);
});

test("a measured box is as high on a portrait canvas as its text in a frame 1920 wide", () => {
  const measurement = {
    measuredTextWidthRef: 960,
    measuredTextHeightRef: 120,
    charXOffsetsRef: [[0]],
    charYOffsetsRef: [[0]],
  };
  const project = sampleProject(track("text", [clip("a", 0, 1000, { layout: FALLBACK_TEXT_BOX })]));
  const portrait = applyTextMeasurement({ ...project, canvas_ratio: "9:16" }, "a", measurement);
  const { w, h } = findClip(portrait, "a")!.clip.layout!;
  expect([w, h]).toEqual([0.5, expect.closeTo((120 * 9) / 16 / 1920)]);
});

test("a long text is measured in short pieces that keep its characters whole", () => {
  const codePoints = (text: string) => [...text].length;
  const long = [
    "ab ".repeat(1000),
    "x".repeat(3000),
    `${"中".repeat(700)}\n\n${"y".repeat(500)}\n`,
    // Emoji, a mark on its letter and a joined family, each across where a plain cut would fall.
    `a${"🎬".repeat(700)}`,
    `${"e".repeat(128)}\u0301${"e".repeat(1000)}`,
    `${"a".repeat(126)}👨\u200D👩\u200D👧${"a".repeat(1000)}`,
  ];
  for (const text of long) {
    const pieces = measuredPieces(text);
    expect(pieces.join("")).toBe(text);
    expect(pieces.map(codePoints).reduce((sum, count) => sum + count)).toBe(codePoints(text));
    for (const piece of pieces) {
      expect(piece.length).toBeLessThanOrEqual(129);
      expect(piece.slice(0, -1)).not.toContain("\n");
      expect(piece).not.toMatch(/^[\u0301\u200D]|\u200D$/);
    }
  }
  // A line of words breaks after a space; one without breaks where it must.
  expect(measuredPieces(long[0]!)[0]).toBe("ab ".repeat(42));
  expect(measuredPieces(long[1]!)[0]).toHaveLength(128);
  expect(measuredPieces(long[2]!).filter((piece) => piece.endsWith("\n"))).toHaveLength(3);

  const short = "Kivo 中文\nline two 🎬";
  expect(measuredPieces(short)).toEqual([short]);
  expect(measuredPieces("z".repeat(1000))).toEqual(["z".repeat(1000)]);
});
