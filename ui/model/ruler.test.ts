import { expect, test } from "vitest";
import { buildRulerTicks } from "./ruler";
import { zoomLevelToPixelsPerMs } from "./zoom";

const HOUR_MS = 3_600_000;

test.each([
  [-20, 0.00035, 30_000, "00:05:00:00"],
  [50, 0.027887, 1000, "00:00:05:00"],
  [120, 0.12, 200, "00:00:01:00"],
])("zoom level %i is %f px per ms, with a tick every %i ms", (level, scale, minorMs, label) => {
  const pixelsPerMs = zoomLevelToPixelsPerMs(level);
  expect(pixelsPerMs).toBeCloseTo(scale, 6);
  const ticks = buildRulerTicks(HOUR_MS, pixelsPerMs, 600);
  expect(ticks[1]).toMatchObject({ timeMs: minorMs, isMajor: false, label: undefined });
  expect(ticks.filter((tick) => tick.isMajor)[1]?.label).toBe(label);
});

test("the ruler has ticks for its visible part only, and none past the shown length", () => {
  const times = (viewMs: number) => buildRulerTicks(viewMs, 0.1, 100, 6010).map((t) => t.timeMs);
  expect(times(HOUR_MS)).toEqual(Array.from({ length: 9 }, (_, i) => 59_800 + i * 200));
  expect(times(60_300)).toEqual([59_800, 60_000, 60_200]);
});
