import { expect, test } from "vitest";
import { normalizeLocale } from "./locale";
import { translate } from "./translate";

test.each([
  ["en-US", "en"],
  ["zh-TW", "zh_TW"],
  ["zh-Hant-TW", "zh_CN"],
  ["pt-PT", "pt"],
  ["PT-br", "pt_BR"],
  [" de ", "de"],
  ["fil", undefined],
  ["constructor", undefined],
  ["", undefined],
])("the language tag %j selects %s", (tag, code) => {
  expect(normalizeLocale(tag)).toBe(code);
});

test("a value is filled in as it is, and a placeholder without one stays", () => {
  const key = "replaceVideo.originalVsTarget";
  expect(translate("xx", key, { original: "$& {target}", target: null })).toBe(
    "Original $& {target} / {target}",
  );
});
