import { memo } from "react";
import { useI18n } from "../../i18n/I18nProvider";
import { type DragState, rangeDuringTrim, type TrimState } from "../../model/gestures";
import { findMediaItemForAsset } from "../../model/media";
import { rangesMeet, type TimeRange } from "../../model/timelineView";
import type { KivoProject, KivoTrack, MediaItem } from "../../model/types";
import { type ClipHandlers, ClipItem } from "./ClipItem";
import { DropPreview } from "./DropPreview";

interface LaneClipsProps {
  track: KivoTrack;
  project: KivoProject | null;
  mediaItems: MediaItem[];
  pixelsPerMs: number;
  drawn: TimeRange;
  selection: ReadonlySet<string>;
  /** The running trim, if it is on this track. */
  trimState: TrimState | null;
  handlers: ClipHandlers;
}

/** Apart from the lane, so that a drag passing over it does not render its clips again. */
const LaneClips = memo(function LaneClips(props: LaneClipsProps) {
  const { track, project, mediaItems, pixelsPerMs, drawn, selection, trimState, handlers } = props;
  return (
    <div className="track-clips">
      {track.clips.flatMap((clip) => {
        const range = rangeDuringTrim(clip, track, trimState);
        if (!rangesMeet(drawn, range.startMs, range.endMs)) return [];
        return (
          <ClipItem
            key={clip.id}
            {...range}
            clip={clip}
            track={track}
            medium={findMediaItemForAsset(mediaItems, project, clip.asset_id)}
            pixelsPerMs={pixelsPerMs}
            drawn={drawn}
            isSelected={selection.has(clip.id)}
            isTrimmable={selection.has(clip.id) && selection.size === 1}
            isTrimming={clip.id === trimState?.initial.id}
            handlers={handlers}
          />
        );
      })}
    </div>
  );
});

interface TrackLaneProps extends LaneClipsProps {
  uiOrderIndex: number;
  /** The running drag, if it is over this lane. */
  dragState: DragState | null;
  snapMs: number | null;
}

export const TrackLane = memo(function TrackLane(props: TrackLaneProps) {
  const { uiOrderIndex, dragState, snapMs, ...clips } = props;
  const { track, project, mediaItems, pixelsPerMs } = clips;
  const { t } = useI18n();
  return (
    <div
      className="track-lane-row"
      data-track-id={track.id}
      data-track-kind={track.kind}
      data-ui-order={uiOrderIndex}
      data-render-order={-uiOrderIndex}
    >
      {snapMs !== null && <div className="snap-line" style={{ left: snapMs * pixelsPerMs }} />}
      {track.clips.length === 0 ? (
        <div className="track-empty">{t("track.emptyDrop")}</div>
      ) : (
        <LaneClips {...clips} />
      )}
      {dragState?.target && (
        <DropPreview
          drag={dragState}
          startMs={dragState.target.snappedStartMs}
          pixelsPerMs={pixelsPerMs}
          project={project}
          mediaItems={mediaItems}
        />
      )}
    </div>
  );
});
