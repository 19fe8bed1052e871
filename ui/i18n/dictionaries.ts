import type { LocaleCode } from "./locale";
import { ar } from "./locales/ar";
import { de } from "./locales/de";
import { type Dictionary, en } from "./locales/en";
import { ta } from "./locales/ta";
import { zh_CN } from "./locales/zh_CN";
import { zh_TW } from "./locales/zh_TW";
import { rightToLeft } from "./rightToLeft";

export const DICTIONARIES: Partial<Record<LocaleCode, Dictionary>> = {
  ar: rightToLeft(ar),
  de,
  en,
  ta,
  zh_CN,
  zh_TW,
};
