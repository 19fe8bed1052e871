import { describe, expect, test } from "vitest";
import { toRadians } from "./math";
import { sampleClip, sampleProject, sampleTrack } from "./samples";
import type { Frame } from "./stage";
import {
  collectTransformTargets,
  computeGroupBounds,
  dragFrame,
  dragGroupFrame,
  dragLayout,
  type Handle,
  hitTestClipAt,
  resizeCursorForHandle,
} from "./stageTransform";
import type { ClipLayout, TrackKind } from "./types";

const VIEWPORT = { x: 20, y: 10, w: 1000, h: 500 };
const QUARTER_TURN = Math.PI / 2;

type Pair = [number, number];

const frame = (x: number, y: number, w: number, h: number, rotation = 0): Frame => ({
  x,
  y,
  w,
  h,
  rotation,
});

const drag = (handle: Handle, [x, y]: Pair, [toX, toY]: Pair, snap = false) => ({
  handle,
  from: { x, y },
  to: { x: toX, y: toY },
  snap,
});

const roughly = (numbers: object) =>
  Object.fromEntries(Object.entries(numbers).map(([key, value]) => [key, expect.closeTo(value)]));

function targets(layouts: Partial<Record<TrackKind, ClipLayout | undefined>>) {
  const tracks = Object.entries(layouts).map(([kind, layout]) =>
    sampleTrack(kind as TrackKind, [sampleClip(kind, 0, 1000, { layout })]),
  );
  return collectTransformTargets(sampleProject(...tracks), VIEWPORT, 0);
}

test("a press picks the topmost clip, within its rotated box", () => {
  const scene = targets({
    video: { x: 0, y: 0, w: 1, h: 1 },
    pip: { x: 0.3, y: 0.45, w: 0.4, h: 0.1, rotation: QUARTER_TURN },
    // Vertical text ignores its rotation.
    text: { x: 0.4, y: 0.48, w: 0.2, h: 0.04, rotation: QUARTER_TURN, textAlign: "vertical-left" },
  });
  const at = (x: number, y: number) => hitTestClipAt(scene, { x, y });
  expect([at(520, 260), at(610, 260), at(520, 100), at(700, 260), at(10, 260)]).toEqual([
    "text",
    "text",
    "pip",
    "video",
    undefined,
  ]);
  expect(targets({ video: undefined, text: undefined }).map(({ id }) => id)).toEqual(["text"]);
});

describe("one clip", () => {
  const start = frame(100, 100, 200, 100);
  const turned = { ...start, rotation: QUARTER_TURN };

  test.each([
    ["moves", start, drag("move", [0, 0], [-150, 7]), frame(-50, 107, 200, 100)],
    ["a corner follows the width", start, drag("se", [0, 0], [40, 5]), frame(100, 100, 240, 120)],
    ["or the height", start, drag("nw", [0, 0], [5, -50]), frame(0, 50, 300, 150)],
    ["an edge stops at 20 px", start, drag("e", [0, 0], [-300, 9]), frame(100, 100, 20, 100)],
    [
      "a turned edge keeps the opposite one in place",
      turned,
      drag("e", [0, 0], [3, 40]),
      frame(80, 120, 240, 100, QUARTER_TURN),
    ],
    ["rotates", start, drag("rotate", [300, 150], [200, 250]), turned],
    [
      "snaps to whole steps of 15 degrees",
      { ...start, rotation: toRadians(10) },
      drag("rotate", [300, 150], [300, 250], true),
      { ...start, rotation: toRadians(60) },
    ],
  ])("%s", (_, before, gesture, after) => {
    expect(dragFrame(before, gesture)).toEqual(roughly(after));
  });

  test("a text is scaled by its corners only, and stops sizing itself", () => {
    const [text] = targets({ text: { x: 0, y: 0, w: 0.2, h: 0.1, textColor: "#123456" } });
    const kept = { autoSize: false, referenceHeight: 500, textColor: "#123456", x: 0, w: 0.4 };
    const by = (handle: Handle) => dragLayout(text!, drag(handle, [0, 0], [200, 0]));
    expect(by("se")).toMatchObject({ ...kept, h: 0.2, fontSize: 100 });
    expect(by("e")).toEqual({ ...kept, y: 0, h: 0.1, rotation: 0 });
  });

  test("the resize arrows turn with the frame", () => {
    expect([
      resizeCursorForHandle("n", QUARTER_TURN),
      resizeCursorForHandle("e", QUARTER_TURN),
      resizeCursorForHandle("n", toRadians(-30)),
      resizeCursorForHandle("nw", toRadians(30)),
      resizeCursorForHandle("n", NaN),
    ]).toEqual(["ew-resize", "ns-resize", "nwse-resize", "ns-resize", "move"]);
  });
});

describe("a group", () => {
  test("is bounded by its members' rotated corners", () => {
    const members = targets({
      video: { x: 0, y: 0, w: 0.1, h: 0.2 },
      pip: { x: 0.3, y: 0.45, w: 0.4, h: 0.1, rotation: QUARTER_TURN },
    });
    expect(computeGroupBounds(members)).toEqual(roughly(frame(20, 10, 525, 450)));
  });

  const bounds = frame(0, 0, 400, 200);
  const member = frame(300, 50, 100, 100, 0.1);
  test.each([
    ["scales about its centre", drag("se", [400, 200], [600, 300]), frame(400, 0, 200, 200, 0.1)],
    [
      "turns about it, snapping the change",
      drag("rotate", [400, 100], [205, 300], true),
      frame(150, 200, 100, 100, 0.1 + QUARTER_TURN),
    ],
    ["survives a press on its centre", drag("se", [200, 100], [201, 100]), member],
  ])("%s", (_, gesture, after) => {
    expect(dragGroupFrame(member, bounds, gesture)).toEqual(roughly(after));
  });
});
