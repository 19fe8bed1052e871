import { expect, test } from "vitest";
import {
  filmstripTimesSec,
  playheadLeftPx,
  type ReplaceChoice,
  replaceGeometry,
  selectionStartAfterDrag,
  timeInWindow,
} from "./replaceGeometry";

const geometryOf = (choice: Partial<ReplaceChoice> = {}) =>
  replaceGeometry({
    videoDurationMs: 60_000,
    clipDurationMs: 10_000,
    smartFit: false,
    wantedStartMs: 0,
    timelineWidth: 640,
    ...choice,
  });

test("a longer video slides under a window in the middle of the timeline", () => {
  expect(geometryOf()).toMatchObject({
    mode: "trim",
    selectionDurationMs: 10_000,
    selectionWindowLeftPx: 243,
    selectionWindowWidthPx: 154,
    stripWidthPx: 924,
    stripOffsetPx: 243,
    desiredFrameCount: 10,
  });
  expect(geometryOf({ wantedStartMs: 25_000 }).stripOffsetPx).toBe(-142);
  const last = geometryOf({ wantedStartMs: 99_000 });
  expect(last.selectionEndMs).toBe(60_000);
  expect(last.stripOffsetPx + last.stripWidthPx).toBe(243 + 154);
});

test.each([
  [{ videoDurationMs: 5000 }, "preview-short", 5000],
  [{ videoDurationMs: 10_000 }, "preview-short", 10_000],
  [{ videoDurationMs: 5000, smartFit: true }, "fit-full", 5000],
  [{ smartFit: true }, "fit-full", 60_000],
])("%j uses the whole video over the whole timeline", (choice, mode, lengthMs) => {
  const geometry = geometryOf({ ...choice, wantedStartMs: 3000 });
  expect(geometry).toMatchObject({ mode, selectionStartMs: 0, stripOffsetPx: 0 });
  expect(geometry.selectionDurationMs).toBe(lengthMs);
  expect(timeInWindow(geometry, 160)).toBe(lengthMs / 4);
  expect(playheadLeftPx(geometry, lengthMs / 4)).toBe(160);
});

test("the strip of a long video that is used whole shows all of it", () => {
  const whole = geometryOf({ videoDurationMs: 600_000, smartFit: true });
  expect(whole).toMatchObject({ stripWidthPx: 640, desiredFrameCount: 8 });
});

test("dragging the strip left moves the selection later, within the video", () => {
  const geometry = geometryOf({ wantedStartMs: 1000 });
  const starts = [-77, 500, -5000].map((dx) => selectionStartAfterDrag(geometry, dx));
  expect(starts).toEqual([6000, 0, 50_000]);
});

test("the window maps to the selection, and the playhead stays inside it", () => {
  const geometry = geometryOf({ wantedStartMs: 20_000 });
  const times = [242, 243, 320, 397, 398].map((x) => timeInWindow(geometry, x));
  expect(times).toEqual([null, 20_000, 25_000, 30_000, null]);
  expect([0, 25_000, 50_000].map((ms) => playheadLeftPx(geometry, ms))).toEqual([243, 320, 397]);
});

test.each([
  [800, 10, 6, 0],
  [2000, 10, 8, 0.15],
  [60_000, 99, 28, 0.15],
])("a video of %i ms asked for %i frames gives %i, from %f s", (ms, asked, count, firstSec) => {
  const times = filmstripTimesSec(ms, asked);
  expect(times).toHaveLength(count);
  expect(times[0]).toBe(firstSec);
  expect(times.at(-1)).toBeCloseTo(ms / 1000);
});
