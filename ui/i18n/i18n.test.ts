import { expect, test } from "vitest";
import { DICTIONARIES } from "./dictionaries";
import { normalizeLocale } from "./locale";
import { type Dictionary, en } from "./locales/en";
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

const placeholdersByKey = (dictionary: Dictionary) =>
  Object.fromEntries(
    Object.entries(dictionary).map(([key, text]) => [key, text.match(/\{\w+\}/g)?.sort()]),
  );

test.each(Object.entries(DICTIONARIES))(
  "%s has a text for every English key, with the same placeholders",
  (_code, dictionary) => {
    expect(placeholdersByKey(dictionary)).toStrictEqual(placeholdersByKey(en));
    expect(Object.values(dictionary)).not.toContain("");
  },
);

test("a right-to-left sentence and its values keep their directions, and a name stays plain", () => {
  expect(translate("ar", "export.preset.original", { width: 1920, height: 1080 })).toBe(
    "\u2067الأصلية (\u20681920x1080\u2069)\u2069",
  );
  expect(translate("ar", "common.untitledProject")).toBe("مشروع بلا عنوان");
});
