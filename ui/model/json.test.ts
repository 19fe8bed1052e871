import { expect, test } from "vitest";
import { equalAsJson, parseJson, writtenAsNoInteger } from "./json";

test("JSON reads as JSON.parse reads it", () => {
  const texts = [
    ' { "a" : [ 1 , -2.5e-3 , 0 , 1E+2 ] ,\n\t"b":{"":null}, "c": "\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\ud83c\\udfac" }\r\n',
    "[]",
    '"x"',
    "true",
    "-0",
    '{"a":1,"a":2}',
  ];
  for (const text of texts) expect(parseJson(text)).toEqual(JSON.parse(text));
});

test("what is no JSON is refused", () => {
  const texts = ["", "[1,]", "{,}", "01", "1.", ".5", "+1", "'a'", '"\t"', '"\\x"', "[1] 2", "nul"];
  for (const text of texts) expect(() => parseJson(text), text).toThrow(SyntaxError);
});

test("a number is known to be no integer as written: a fraction, an exponent, or beyond a double", () => {
  const text =
    "[1, 1.0, 1e0, -0, 0, 12, 18446744073709549568, 18446744073709549569, 18446744073709551615, 1e19]";
  const list = parseJson(text) as number[];
  expect(list.map((_, i) => writtenAsNoInteger(list, i))).toEqual([
    false,
    true,
    true,
    true,
    false,
    false,
    false,
    true,
    true,
    true,
  ]);
});

test("two values are equal as JSON when their texts are, whatever the order of their keys", () => {
  const layout = { x: 0.1, charXOffsetsRef: [[0, 1.5], []], fontFamily: "A" };
  const pairs: [unknown, unknown][] = [
    [layout, { ...layout }],
    [layout, { ...layout, charXOffsetsRef: [[0, 1.5], [0]] }],
    [layout, { ...layout, charXOffsetsRef: [[0, 1.25], []] }],
    [layout, { ...layout, extra: undefined }],
    [layout, { ...layout, extra: null }],
    [{ a: 1 }, { b: 1 }],
    [
      [1, undefined],
      [1, null],
    ],
    [
      [NaN, Infinity],
      [null, null],
    ],
    [[1], { 0: 1 }],
    ["1", 1],
    [null, {}],
    [[], {}],
  ];
  for (const [left, right] of pairs) {
    const same = JSON.stringify(left) === JSON.stringify(right);
    expect(equalAsJson(left, right), JSON.stringify([left, right])).toBe(same);
    expect(equalAsJson(right, left)).toBe(same);
  }
  expect(equalAsJson({ a: 1, b: [2] }, { b: [2], a: 1 })).toBe(true);
});
