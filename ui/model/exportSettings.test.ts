import { expect, test } from "vitest";
import { computeExportSize } from "./exportSettings";

const sizes = (ratio: string) =>
  (["original", "720p", "480p"] as const).map((preset) => {
    const { width, height } = computeExportSize(ratio, preset);
    return `${width}x${height}`;
  });

test.each([
  ["16:9", "1920x1080", "1280x720", "854x480"],
  ["21:9", "2200x944", "1680x720", "1120x480"],
  [" 4 : 3 :7", "1664x1248", "960x720", "640x480"],
  ["1:1", "1440x1440", "720x720", "480x480"],
  ["9:16", "1080x1920", "720x1280", "480x854"],
  ["6:7", "1334x1556", "720x840", "480x560"],
])("a canvas of %s exports at even sizes of that shape", (ratio, ...expected) => {
  expect(sizes(ratio)).toEqual(expected);
});

test.each(["", "abc", "16", "0:9", "4:0", "-4:-3"])("the ratio %j counts as 16:9", (ratio) => {
  expect(sizes(ratio)).toEqual(sizes("16:9"));
});
