import type { LocaleCode } from "./locale";
import { ar } from "./locales/ar";
import { de } from "./locales/de";
import { type Dictionary, en } from "./locales/en";
import { es } from "./locales/es";
import { fr } from "./locales/fr";
import { id } from "./locales/id";
import { it } from "./locales/it";
import { ms } from "./locales/ms";
import { nl } from "./locales/nl";
import { pl } from "./locales/pl";
import { pt } from "./locales/pt";
import { pt_BR } from "./locales/pt_BR";
import { ru } from "./locales/ru";
import { sw } from "./locales/sw";
import { ta } from "./locales/ta";
import { tl } from "./locales/tl";
import { tr } from "./locales/tr";
import { uk } from "./locales/uk";
import { vi } from "./locales/vi";
import { zh_CN } from "./locales/zh_CN";
import { zh_TW } from "./locales/zh_TW";
import { rightToLeft } from "./rightToLeft";

export const DICTIONARIES: Partial<Record<LocaleCode, Dictionary>> = {
  ar: rightToLeft(ar),
  de,
  en,
  es,
  fr,
  id,
  it,
  ms,
  nl,
  pl,
  pt,
  pt_BR,
  ru,
  sw,
  ta,
  tl,
  tr,
  uk,
  vi,
  zh_CN,
  zh_TW,
};
