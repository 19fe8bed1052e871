import { DICTIONARIES } from "./dictionaries";
import { DEFAULT_LOCALE, getLocaleInfo } from "./locale";
import type { MessageKey, MessageParams, Translate } from "./keys";
import { en } from "./locales/en";

export type { MessageKey, Translate };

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
