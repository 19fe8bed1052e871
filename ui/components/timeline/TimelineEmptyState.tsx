import { useI18n } from "../../i18n/I18nProvider";
import "./emptyState.css";

export interface TimelineEmptyStateProps {
  onProjectNew: () => void;
  onProjectOpen: () => void;
  onFeedback: () => void;
}

export function TimelineEmptyState(props: TimelineEmptyStateProps) {
  const { t } = useI18n();
  const action = (className: string, label: string, onClick: () => void) => (
    <button type="button" className={className} title={label} onClick={() => onClick()}>
      {label}
    </button>
  );
  return (
    <div className="timeline-empty-state" dir="auto">
      <div className="timeline-empty-badge">{t("timeline.empty.badge")}</div>
      <div className="timeline-empty-title">{t("timeline.empty.title")}</div>
      <div className="timeline-empty-desc">{t("timeline.empty.desc")}</div>
      <div className="timeline-empty-actions">
        {action("timeline-empty-btn primary", t("topbar.newProject"), props.onProjectNew)}
        {action("timeline-empty-btn", t("topbar.openProject"), props.onProjectOpen)}
      </div>
      <div className="timeline-empty-hint">{t("timeline.empty.hint")}</div>
      {action("timeline-empty-feedback", t("timeline.empty.feedback"), props.onFeedback)}
    </div>
  );
}
