import { createContext, type ReactNode, useContext, useEffect, useMemo, useState } from "react";
import {
  DEFAULT_LOCALE,
  detectInitialLocale,
  getLocaleInfo,
  type LocaleInfo,
  storeLocale,
  toLanguageTag,
} from "./locale";
import { publishLocale, type Translate, translate } from "./translate";

interface I18n {
  locale: string;
  localeInfo: LocaleInfo;
  setLocale: (code: string) => void;
  t: Translate;
}

const I18nContext = createContext<I18n | null>(null);

export function I18nProvider({ children }: { children: ReactNode }) {
  const [locale, setLocale] = useState<string>(detectInitialLocale);
  // Published while rendering, because children already translate through it in this same pass.
  publishLocale(locale);

  useEffect(() => {
    storeLocale(locale);
    document.documentElement.lang = toLanguageTag(locale);
    document.documentElement.dir = getLocaleInfo(locale).dir;
  }, [locale]);

  const i18n = useMemo<I18n>(
    () => ({
      locale,
      localeInfo: getLocaleInfo(locale),
      setLocale: (code) => setLocale(code || DEFAULT_LOCALE),
      t: (key, params) => translate(locale, key, params),
    }),
    [locale],
  );
  return <I18nContext value={i18n}>{children}</I18nContext>;
}

export function useI18n(): I18n {
  const i18n = useContext(I18nContext);
  if (!i18n) throw new Error("useI18n must be used within I18nProvider");
  return i18n;
}
