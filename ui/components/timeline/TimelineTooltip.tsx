import { createPortal } from "react-dom";
import { useI18n } from "../../i18n/I18nProvider";
import type { TimelineHint } from "../../model/gestures";
import { fileName } from "../../model/media";
import { findAsset, findClip } from "../../model/project";
import { formatDurationTimecode } from "../../model/timecode";
import type { KivoProject, MediaItem } from "../../model/types";
import { classNames } from "../common/classNames";

/** With less room than this towards the window's edge, the tooltip opens to the other side. */
const ROOM_NEEDED_PX = { x: 200, y: 90 };

interface TimelineTooltipProps {
  hint: TimelineHint;
  project: KivoProject | null;
  mediaItems: MediaItem[];
}

function clipTooltipName({ hint, project, mediaItems }: TimelineTooltipProps): string {
  const clip = findClip(project, hint.clipId)?.clip;
  const source = clip
    ? findAsset(project, clip.asset_id)
    : mediaItems.find(({ id }) => id === hint.clipId);
  return source ? fileName(source.path) : "Unknown";
}

export function TimelineTooltip(props: TimelineTooltipProps) {
  const { t } = useI18n();
  const { startMs, endMs, position } = props.hint;
  const opensLeft = position.x > window.innerWidth - ROOM_NEEDED_PX.x;
  const opensUp = position.y > window.innerHeight - ROOM_NEEDED_PX.y;
  return createPortal(
    <div
      className={classNames("timeline-tooltip", opensLeft && "flip-left", opensUp && "flip-up")}
      style={{ left: position.x, top: position.y }}
    >
      <div className="timeline-tooltip-name">{clipTooltipName(props)}</div>
      <div>{`${t("timeline.tooltip.start")}: ${formatDurationTimecode(startMs)}`}</div>
      <div>{`${t("timeline.tooltip.end")}: ${formatDurationTimecode(endMs)}`}</div>
      <div className="timeline-tooltip-duration">
        {`${t("timeline.tooltip.duration")}: ${formatDurationTimecode(endMs - startMs)}`}
      </div>
    </div>,
    document.body,
  );
}
