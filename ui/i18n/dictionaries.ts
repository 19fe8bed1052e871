import type { LocaleCode } from "./locale";
import { ar } from "./locales/ar";
import { bn } from "./locales/bn";
import { de } from "./locales/de";
import { type Dictionary, en } from "./locales/en";
import { es } from "./locales/es";
import { fa } from "./locales/fa";
import { fr } from "./locales/fr";
import { he } from "./locales/he";
import { hi } from "./locales/hi";
import { id } from "./locales/id";
import { it } from "./locales/it";
import { ja } from "./locales/ja";
import { ko } from "./locales/ko";
import { ms } from "./locales/ms";
import { nl } from "./locales/nl";
import { pl } from "./locales/pl";
import { pt } from "./locales/pt";
import { pt_BR } from "./locales/pt_BR";
import { ru } from "./locales/ru";
import { sw } from "./locales/sw";
import { ta } from "./locales/ta";
import { th } from "./locales/th";
import { tl } from "./locales/tl";
import { tr } from "./locales/tr";
import { uk } from "./locales/uk";
import { ur } from "./locales/ur";
import { vi } from "./locales/vi";
import { zh_CN } from "./locales/zh_CN";
import { zh_TW } from "./locales/zh_TW";
import { rightToLeft } from "./rightToLeft";

export const DICTIONARIES: Record<LocaleCode, Dictionary> = {
  ar: rightToLeft(ar),
  bn,
  de,
  en,
  es,
  fa: rightToLeft(fa),
  fr,
  he: rightToLeft(he),
  hi,
  id,
  it,
  ja,
  ko,
  ms,
  nl,
  pl,
  pt,
  pt_BR,
  ru,
  sw,
  ta,
  th,
  tl,
  tr,
  uk,
  ur: rightToLeft(ur),
  vi,
  zh_CN,
  zh_TW,
};
