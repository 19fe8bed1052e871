import { expect, test } from "vitest";
import { formatProjectDuration, formatTimecode, parseTimecode, snapToFrame } from "./timecode";

test("times are rounded to frames, halves upwards", () => {
  expect([50, 100, 1017].map((ms) => snapToFrame(ms, 30))).toEqual([67, 100, 1033]);
  expect([61_500, 999, -5].map((ms) => formatTimecode(ms, 30))).toEqual([
    "00:01:01:15",
    "00:00:01:00",
    "00:00:00:00",
  ]);
  expect(formatProjectDuration(3_723_000)).toBe("02:03");
});

test.each([
  ["00:00:01:15", 1500],
  ["00:00:75:45", 76_500],
  ["1:2:3", null],
  ["0:0:0:0:0", null],
  ["aa:00:00:00", null],
  ["00:00:-1:00", null],
])("typing %s gives %s", (text, ms) => {
  expect(parseTimecode(text, 30)).toBe(ms);
});
