import { expect, test } from "vitest";
import { createSubtitleGroup, parseSrt } from "./subtitles";

const TIMING = "00:00:01,000 --> 00:00:02,500";
const cue = (text: string) => ({ start_ms: 1000, end_ms: 2500, text });

test.each([
  [`1\r\n${TIMING}\r\nTwo\r\nlines\r\n \r\n\r\n2\r${TIMING}\rMac`, [cue("Two\nlines"), cue("Mac")]],
  ["0:00:01.000-->0:00:02.500 X1:40\nNo number", [cue("No number")]],
  [`1\n${TIMING}\nKept\n\nlost`, [cue("Kept")]],
  [`a\nb\nc\n${TIMING}\nToo late`, []],
  [`1\n${TIMING}\n\n2\n00:01 --> 00:02\nBad time`, []],
  // Style tags are read, not shown; other angle brackets are words.
  [
    `1\n${TIMING}\n<i>Said</i> <B>loud</B>, <u>under</u>\n<font color="#ff0000" size=3>red</font> <3 a<b`,
    [cue("Said loud, under\nred <3 a<b")],
  ],
  [`1\n${TIMING}\n<i></i>\n\n2\n${TIMING}\nKept`, [cue("Kept")]],
])("SRT text %j", (text, cues) => {
  expect(parseSrt(text)).toEqual(cues);
});

test("a group spans all its cues, also when they are out of order", () => {
  const group = createSubtitleGroup([{ start_ms: 7000, end_ms: 9000, text: "Late" }, cue("Early")]);
  expect(group).toMatchObject({ start_ms: 1000, duration_ms: 8000 });
});
