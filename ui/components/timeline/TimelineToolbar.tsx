import { memo } from "react";
import { useI18n } from "../../i18n/I18nProvider";
import { ZOOM_LEVEL_MAX, ZOOM_LEVEL_MIN } from "../../model/zoom";
import { Icon } from "../common/Icon";
import { ICONS } from "./icons";
import "./toolbar.css";

interface ToolButtonProps {
  className: string;
  icon: keyof typeof ICONS;
  label: string;
  showLabel?: boolean;
  disabled?: boolean;
  onClick: () => void;
}

function ToolButton({ className, icon, label, showLabel, disabled, onClick }: ToolButtonProps) {
  return (
    <button
      type="button"
      className={className}
      title={label}
      aria-label={label}
      disabled={disabled}
      onClick={() => onClick()}
    >
      <Icon path={ICONS[icon]} />
      {showLabel && <span>{label}</span>}
    </button>
  );
}

export interface TimelineToolbarProps {
  canUndo: boolean;
  canRedo: boolean;
  canDelete: boolean;
  onUndo: () => void;
  onRedo: () => void;
  onSplit: () => void;
  onDelete: () => void;
  timelineZoomValue: number;
  onTimelineZoomChange: (level: number) => void;
  onTimelineZoomStepOut: () => void;
  onTimelineZoomStepIn: () => void;
}

export const TimelineToolbar = memo(function TimelineToolbar(props: TimelineToolbarProps) {
  const { t } = useI18n();
  const { timelineZoomValue: level, onTimelineZoomChange } = props;
  return (
    <div className="timeline-toolbar">
      <div className="timeline-toolbar-group">
        <ToolButton
          className="timeline-history-btn"
          icon="undo"
          label={t("timeline.toolbar.undo")}
          disabled={!props.canUndo}
          onClick={props.onUndo}
        />
        <ToolButton
          className="timeline-history-btn"
          icon="redo"
          label={t("timeline.toolbar.redo")}
          disabled={!props.canRedo}
          onClick={props.onRedo}
        />
        <ToolButton
          className="timeline-tool-btn timeline-tool-btn-split"
          icon="scissors"
          label={t("timeline.toolbar.split")}
          showLabel
          onClick={props.onSplit}
        />
        <ToolButton
          className="timeline-tool-btn timeline-tool-btn-delete"
          icon="bin"
          label={t("timeline.toolbar.delete")}
          disabled={!props.canDelete}
          onClick={props.onDelete}
        />
      </div>
      <div
        className="timeline-zoom-group"
        role="group"
        aria-label={t("timeline.toolbar.zoomGroup")}
      >
        <ToolButton
          className="timeline-zoom-step-btn"
          icon="minus"
          label={t("timeline.toolbar.zoomOut")}
          disabled={level <= ZOOM_LEVEL_MIN}
          onClick={props.onTimelineZoomStepOut}
        />
        <input
          type="range"
          className="timeline-zoom-slider"
          aria-label={t("timeline.toolbar.zoomSlider")}
          min={ZOOM_LEVEL_MIN}
          max={ZOOM_LEVEL_MAX}
          step={1}
          value={level}
          onChange={(event) => onTimelineZoomChange(event.target.valueAsNumber)}
        />
        <ToolButton
          className="timeline-zoom-step-btn"
          icon="plus"
          label={t("timeline.toolbar.zoomIn")}
          disabled={level >= ZOOM_LEVEL_MAX}
          onClick={props.onTimelineZoomStepIn}
        />
      </div>
    </div>
  );
});
