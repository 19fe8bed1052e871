import { expect, test } from "vitest";
import table from "../../tests/documents/clip-rules.json";
import { sourceTimeMs } from "./project";
import { sampleClip } from "./samples";
import { textStyleOf } from "./textStyle";
import type { ClipLayout } from "./types";

// The core's tests read the same table, so that the export fills in and times clips as the page.

test.each(table.textStyles)("text styles: $name", ({ layout, style }) => {
  expect(textStyleOf(layout as ClipLayout)).toEqual(style);
});

test.each(table.sourceTimes)("source times: $name", ({ clip, timelineMs, sourceMs }) => {
  const { start_ms, ...fields } = clip;
  expect(sourceTimeMs(sampleClip("clip", start_ms, 10_000, fields), timelineMs)).toBeCloseTo(
    sourceMs,
    9,
  );
});
