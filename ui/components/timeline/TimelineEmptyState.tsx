import { useI18n } from "../../i18n/I18nProvider";
import { classNames } from "../common/classNames";
import "./emptyState.css";

/** Below these heights the type shrinks, and then the actions move up into view. */
const LOW_PX = 320;
const CRAMPED_PX = 210;

export interface TimelineEmptyStateProps {
  onProjectNew: () => void;
  onProjectOpen: () => void;
  onFeedback: () => void;
}

export function TimelineEmptyState(props: TimelineEmptyStateProps & { heightPx: number }) {
  const { t } = useI18n();
  const action = (className: string, label: string, onClick: () => void) => (
    <button type="button" className={className} title={label} onClick={() => onClick()}>
      {label}
    </button>
  );
  return (
    <div
      className={classNames(
        "timeline-empty-state",
        props.heightPx < LOW_PX && "low",
        props.heightPx < CRAMPED_PX && "cramped",
      )}
      dir="auto"
    >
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
