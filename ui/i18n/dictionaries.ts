import type { LocaleCode } from "./locale";
import { ar } from "./locales/ar";
import { de } from "./locales/de";
import { type Dictionary, en } from "./locales/en";
import { es } from "./locales/es";
import { fr } from "./locales/fr";
import { it } from "./locales/it";
import { nl } from "./locales/nl";
import { ru } from "./locales/ru";
import { ta } from "./locales/ta";
import { zh_CN } from "./locales/zh_CN";
import { zh_TW } from "./locales/zh_TW";
import { rightToLeft } from "./rightToLeft";

export const DICTIONARIES: Partial<Record<LocaleCode, Dictionary>> = {
  ar,
  de,
  en,
  es,
  fr,
  it,
  nl,
  ru,
  ta,
  zh_CN,
  zh_TW,
};
