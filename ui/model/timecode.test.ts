import { expect, test } from "vitest";
import {
  formatProjectDuration,
  formatTimecode,
  parseTimecode,
  playheadInEdit,
  snapToFrame,
} from "./timecode";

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

test.each([
  // Past the new end: onto the last frame, which shows the edit's last picture.
  [3012, 4000, 200, 167],
  [4000, 4000, 233, 200],
  [150, 4000, 200, 150],
  [200, 4000, 200, 167],
  // Placed past the end on purpose, or in an edit that grew.
  [5000, 4000, 200, 5000],
  [3000, 200, 4000, 3000],
  [3000, 4000, 0, 0],
])(
  "the playhead at %f ms of an edit of %i ms, now %i ms long, goes to %f",
  (at, before, after, to) => {
    expect(playheadInEdit(at, before, after, 30)).toBe(to);
  },
);
