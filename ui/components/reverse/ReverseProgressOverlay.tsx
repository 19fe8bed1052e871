import "./reverse.css";
import { useI18n } from "../../i18n/I18nProvider";
import { useModalDialog } from "../../state/openDialogs";

/** Covers the window while a video is being reversed. */
export function ReverseProgressOverlay() {
  const { t } = useI18n();
  useModalDialog();
  return (
    <div className="reverse-progress-overlay" role="dialog" aria-modal="true">
      <div className="reverse-progress-content" role="status">
        <div className="reverse-progress-spinner" />
        <div className="reverse-progress-text">{t("notify.reverse.preparing")}</div>
      </div>
    </div>
  );
}
