import { expect, test } from "vitest";
import { addCustomColor, completeHexColor, hexToRgb, hsvToRgb, rgbToHex, rgbToHsv } from "./color";

test.each([
  ["#ff0000", 0, 100, 100],
  ["#ffbf00", 45, 100, 100],
  ["#40ff00", 105, 100, 100],
  ["#00ffbf", 165, 100, 100],
  ["#336699", 210, 67, 60],
  ["#bf00ff", 285, 100, 100],
  ["#ff0040", 345, 100, 100],
  ["#ffffff", 0, 0, 100],
  ["#000000", 0, 0, 0],
])("%s is hue %i, saturation %i, value %i, and back", (hex, h, s, v) => {
  expect(rgbToHsv(hexToRgb(hex))).toEqual({ h, s, v });
  const back = hsvToRgb({ h, s, v });
  for (const channel of ["r", "g", "b"] as const) {
    expect(Math.abs(back[channel] - hexToRgb(hex)[channel])).toBeLessThanOrEqual(1);
  }
});

test("hue 360 is red again, and small channels keep their zeros", () => {
  expect(rgbToHex(hsvToRgb({ h: 360, s: 100, v: 100 }))).toBe("#ff0000");
  expect(rgbToHex({ r: 0, g: 1, b: 10 })).toBe("#00010a");
});

test.each([
  ["#AbCdEf", "#AbCdEf"],
  [" 00ff00 ", "#00ff00"],
  ["#abc", "#aabbcc"],
  ["f00", "#ff0000"],
  ["red", null],
  ["#abcd", null],
  ["#ff000080", null],
  ["#ff0000:x=1", null],
  ["", null],
])("the typed colour %j is stored as %j", (typed, stored) => {
  expect(completeHexColor(typed)).toBe(stored);
});

test("a custom colour takes the selected slot, else the first empty one, else the first", () => {
  expect(addCustomColor(["a", "#FFFFFF", "b"], "new", 2)).toEqual(["a", "#FFFFFF", "new"]);
  expect(addCustomColor(["#ffffff", "#FFFFFF"], "new", null)).toEqual(["#ffffff", "new"]);
  expect(addCustomColor(["a", "b"], "new", null)).toEqual(["new", "b"]);
});
