import { DICTIONARIES } from "./dictionaries";
import { DEFAULT_LOCALE, getLocaleInfo } from "./locale";
import { en, type MessageKey } from "./locales/en";

export type { MessageKey };
type MessageParams = Record<string, string | number | null | undefined>;
export type Translate = (key: MessageKey, params?: MessageParams) => string;

/** A placeholder without a value stays as it is. */
export function translate(locale: string, key: MessageKey, params?: MessageParams): string {
  const text = DICTIONARIES[getLocaleInfo(locale).code][key] ?? en[key] ?? key;
  return text.replace(/\{(\w+)\}/g, (placeholder, name: string) =>
    String(params?.[name] ?? placeholder),
  );
}

let publishedLocale: string = DEFAULT_LOCALE;

export function publishLocale(locale: string) {
  publishedLocale = locale;
}

/** For code outside components: the page's language, or English before the page has one. */
export const translateWithFallback: Translate = (key, params) =>
  translate(publishedLocale, key, params);
