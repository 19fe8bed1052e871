import { memo } from "react";
import { useI18n } from "../../i18n/I18nProvider";
import { SUPPORTED_LOCALES } from "../../i18n/locale";

export const LanguageSelector = memo(function LanguageSelector() {
  const { locale, setLocale, t } = useI18n();
  return (
    <label className="language-selector">
      <span>{t("language.current")}</span>
      <select
        aria-label={t("language.current")}
        value={locale}
        onChange={(event) => setLocale(event.target.value)}
      >
        {SUPPORTED_LOCALES.map(({ code, label }) => (
          <option key={code} value={code}>
            {label}
          </option>
        ))}
      </select>
    </label>
  );
});
