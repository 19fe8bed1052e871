import { memo } from "react";
import { useI18n } from "../../i18n/I18nProvider";
import type { Translate } from "../../i18n/translate";
import {
  STATIC_TEXT_ASSET_ID,
  SUBTITLE_GROUP_ASSET_ID,
  SUBTITLE_LINE_ASSET_ID,
} from "../../model/constants";
import { rangesMeet, type TimeRange } from "../../model/timelineView";
import type { TrimEdge } from "../../model/trim";
import type { KivoClip, KivoTrack, MediaItem, Point } from "../../model/types";
import type { TimelineGestures } from "../../state/useTimelineGestures";
import { classNames } from "../common/classNames";
import { ClipLabel, type Label, mediumLabel } from "./ClipLabel";
import type { HoverHandlers } from "./useClipHover";
import "./clips.css";

/** Nothing of a label would show in a narrower block, and zoomed out there are a great many. */
const MIN_LABEL_WIDTH_PX = 12;

/** The trim handle at a window position, found under whatever lies over it, or null. */
export function trimHandleAt({ x, y }: Point) {
  const handle = document.elementsFromPoint(x, y).find((node) => node.matches(".clip-trim-handle"));
  const clipId = (handle?.parentElement as HTMLElement | null | undefined)?.dataset.clipId;
  if (!handle || !clipId) return null;
  const edge: TrimEdge = handle.classList.contains("left") ? "left" : "right";
  return { clipId, edge };
}

export type ClipHandlers = HoverHandlers &
  Pick<TimelineGestures, "onClipPointerDown" | "onClipTrimPointerDown"> & {
    onClipDoubleClick: (clip: KivoClip, track: KivoTrack) => void;
  };

interface ClipItemProps extends TimeRange {
  clip: KivoClip;
  track: KivoTrack;
  medium: MediaItem | undefined;
  pixelsPerMs: number;
  drawn: TimeRange;
  isSelected: boolean;
  isTrimmable: boolean;
  isTrimming: boolean;
  handlers: ClipHandlers;
}

/** Undefined while the clip's medium is not known. */
function clipLabel(clip: KivoClip, medium: MediaItem | undefined, t: Translate): Label | undefined {
  switch (clip.asset_id) {
    case STATIC_TEXT_ASSET_ID:
      return { badge: "text", name: clip.content || t("asset.type.text") };
    case SUBTITLE_LINE_ASSET_ID:
      return { badge: "subtitle", name: clip.content || t("asset.tabs.subtitle") };
    case SUBTITLE_GROUP_ASSET_ID:
      return { badge: "subtitle", name: "" };
    default:
      return medium && mediumLabel(medium);
  }
}

const pressedCue = (target: EventTarget) => {
  const index = target instanceof HTMLElement ? target.dataset.subtitleIndex : undefined;
  return index === undefined ? undefined : Number(index);
};

/** Cues keep their timeline times, so they stay in place while the block's start is trimmed. */
function Cues({ clip, startMs, pixelsPerMs, drawn }: ClipItemProps) {
  return (
    <div className="subtitle-items-container">
      {clip.subtitle_items?.map(
        (cue, index) =>
          rangesMeet(drawn, cue.start_ms, cue.end_ms) && (
            <div
              key={index}
              data-subtitle-index={index}
              style={{
                left: (cue.start_ms - startMs) * pixelsPerMs,
                width: (cue.end_ms - cue.start_ms) * pixelsPerMs,
              }}
            >
              {cue.text}
            </div>
          ),
      )}
    </div>
  );
}

export const ClipItem = memo(function ClipItem(props: ClipItemProps) {
  const { clip, track, startMs, endMs, pixelsPerMs, isSelected, isTrimming, handlers } = props;
  const { t } = useI18n();
  const label = clipLabel(clip, props.medium, t);
  const widthPx = (endMs - startMs) * pixelsPerMs;
  const trimHandle = (edge: TrimEdge) =>
    props.isTrimmable && (
      <div
        className={`clip-trim-handle ${edge}`}
        onPointerDown={(event) => handlers.onClipTrimPointerDown(event, clip, track.id, edge)}
      />
    );

  return (
    <div
      className={classNames("clip-block", isSelected && "selected", isTrimming && "trimming")}
      data-clip-id={clip.id}
      data-kind={label?.badge}
      style={{ left: startMs * pixelsPerMs, width: widthPx }}
      onPointerDown={(event) =>
        handlers.onClipPointerDown(event, clip, track.id, pressedCue(event.target))
      }
      onPointerEnter={(event) => handlers.onClipPointerEnter(event, clip)}
      onPointerMove={handlers.onClipPointerMove}
      onPointerLeave={handlers.onClipPointerLeave}
      onDoubleClick={() => handlers.onClipDoubleClick(clip, track)}
    >
      {clip.asset_id === SUBTITLE_GROUP_ASSET_ID && <Cues {...props} />}
      {trimHandle("left")}
      {widthPx >= MIN_LABEL_WIDTH_PX && (
        <ClipLabel
          {...(label ?? { badge: "audio", name: "Audio" })}
          durationMs={label?.badge === "subtitle" ? undefined : endMs - startMs}
        />
      )}
      {trimHandle("right")}
    </div>
  );
});
