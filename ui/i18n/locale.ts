export interface LocaleInfo {
  code: LocaleCode;
  label: string;
  dir: "ltr" | "rtl";
}

const LANGUAGE_NAMES = {
  ar: "العربية",
  bn: "বাংলা",
  de: "Deutsch",
  en: "English",
  es: "Español",
  fa: "فارسی",
  fr: "Français",
  he: "עברית",
  hi: "हिन्दी",
  id: "Bahasa Indonesia",
  it: "Italiano",
  ja: "日本語",
  ko: "한국어",
  ms: "Bahasa Melayu",
  nl: "Nederlands",
  pl: "Polski",
  pt: "Português",
  pt_BR: "Português (Brasil)",
  ru: "Русский",
  sw: "Kiswahili",
  ta: "தமிழ்",
  th: "ไทย",
  tl: "Tagalog",
  tr: "Türkçe",
  uk: "Українська",
  ur: "اردو",
  vi: "Tiếng Việt",
  zh_CN: "简体中文",
  zh_TW: "繁體中文",
};

export type LocaleCode = keyof typeof LANGUAGE_NAMES;

export const DEFAULT_LOCALE: LocaleCode = "en";

const isSupportedLocale = (code: string): code is LocaleCode => Object.hasOwn(LANGUAGE_NAMES, code);

/** A timeline runs left to right in every language, so the page is never mirrored. */
export function getLocaleInfo(code: string): LocaleInfo {
  const known = isSupportedLocale(code) ? code : DEFAULT_LOCALE;
  return { code: known, label: LANGUAGE_NAMES[known], dir: "ltr" };
}

export const SUPPORTED_LOCALES = Object.keys(LANGUAGE_NAMES).map(getLocaleInfo);

export const toLanguageTag = (code: string) => code.replace("_", "-");

/** The supported locale that a language tag such as "pt-br" or "de-AT" asks for. */
export function normalizeLocale(text: string | null | undefined): LocaleCode | undefined {
  const wanted = (text ?? "").trim().replaceAll("-", "_").toLowerCase();
  const exact = SUPPORTED_LOCALES.find(({ code }) => code.toLowerCase() === wanted);
  if (exact) return exact.code;
  const [language = ""] = wanted.split("_");
  if (language === "zh") return "zh_CN";
  return isSupportedLocale(language) ? language : undefined;
}

const STORAGE_KEY = "kivo-lite.locale";

export const storeLocale = (code: string) => localStorage.setItem(STORAGE_KEY, code);

export function detectInitialLocale(): LocaleCode {
  if (typeof window === "undefined") return DEFAULT_LOCALE;
  const wishes = [localStorage.getItem(STORAGE_KEY), navigator.language, ...navigator.languages];
  return wishes.map(normalizeLocale).find(Boolean) ?? DEFAULT_LOCALE;
}
