import {
  type CSSProperties,
  type PointerEvent,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
} from "react";
import { gestureHint } from "../../model/gestures";
import { clamp } from "../../model/math";
import { calculateTotalMs, findClip, projectFps } from "../../model/project";
import { formatTimecode } from "../../model/timecode";
import {
  drawnRange,
  MIN_TIMELINE_VIEW_MS,
  orderedTracks,
  TIMELINE_TAIL_PX,
  TRACK_HEADER_WIDTH_PX,
} from "../../model/timelineView";
import type { KivoProject, MediaItem, Point } from "../../model/types";
import { claimPress } from "../../state/claimPress";
import { pointerPosition } from "../../state/laneArea";
import type { TimelineGestures } from "../../state/useTimelineGestures";
import { classNames } from "../common/classNames";
import { type ClipHandlers, trimHandleAt } from "./ClipItem";
import { DragGhost } from "./DragGhost";
import { laneAreaOf } from "./lanes";
import { PlayheadScissors } from "./PlayheadScissors";
import { RulerTicks } from "./RulerTicks";
import { TimelineEmptyState, type TimelineEmptyStateProps } from "./TimelineEmptyState";
import { TimelineToolbar, type TimelineToolbarProps } from "./TimelineToolbar";
import { TimelineTooltip } from "./TimelineTooltip";
import { TrackHeader, type TrackToggles } from "./TrackHeader";
import { TrackLane } from "./TrackLane";
import { useClipHover } from "./useClipHover";
import { useLaneViewport } from "./useLaneViewport";
import { useMarquee } from "./useMarquee";
import { useScrub } from "./useScrub";
import "./timeline.css";
import "./playhead.css";

interface TimelinePanelProps
  extends Omit<TimelineToolbarProps, "canDelete">, TimelineEmptyStateProps, TrackToggles {
  project: KivoProject | null;
  mediaItems: MediaItem[];
  gestures: TimelineGestures;
  pixelsPerMs: number;
  selectedClipIds: string[];
  onSelectClipIds: (ids: string[]) => void;
  onClearSelection: () => void;
  onClipDoubleClick: ClipHandlers["onClipDoubleClick"];
  playheadMs: number;
  onSetPlayheadMs: (ms: number) => void;
  isPlaying: boolean;
  onPausePlayback: () => void;
}

const PANEL_STYLE = { "--track-header-width": `${TRACK_HEADER_WIDTH_PX}px` } as CSSProperties;

/** The playhead's marks move on every frame of playback; a transform repaints nothing. */
const movedTo = (xPx: number) => ({ transform: `translateX(${Math.round(xPx)}px)` });

export function TimelinePanel(props: TimelinePanelProps) {
  const { project, mediaItems, pixelsPerMs, selectedClipIds, playheadMs, onClipDoubleClick } =
    props;
  const { dragState, trimState, onClipPointerDown, onClipTrimPointerDown, attachLanes } =
    props.gestures;
  const areaRef = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    attachLanes(areaRef.current && laneAreaOf(areaRef.current));
    return () => attachLanes(null);
  }, [attachLanes]);
  const headersRef = useRef<HTMLDivElement>(null);

  const fps = projectFps(project);
  const tracks = useMemo(() => orderedTracks(project), [project]);
  const totalMs = useMemo(() => calculateTotalMs(project), [project]);
  const selection = useMemo(() => new Set(selectedClipIds), [selectedClipIds]);
  const timelineViewMs = Math.max(MIN_TIMELINE_VIEW_MS, totalMs, dragState?.reachMs ?? 0);
  const contentWidthPx = timelineViewMs * pixelsPerMs + TIMELINE_TAIL_PX;

  const viewport = useLaneViewport(areaRef, pixelsPerMs);
  const { startMs, endMs } = drawnRange(viewport.scrollLeft, viewport.width, pixelsPerMs);
  const drawn = useMemo(() => ({ startMs, endMs }), [startMs, endMs]);
  useLayoutEffect(() => headersRef.current?.scrollTo({ top: viewport.scrollTop }), [viewport]);

  const scrub = useScrub({ ...props, areaRef, timelineViewMs, fps });
  const jumpTo = (position: Point) => {
    scrub.seekTo(position);
    props.onPausePlayback();
    props.onClearSelection();
  };
  const { marquee, onLaneAreaPress } = useMarquee({ ...props, tracks, onClick: jumpTo });
  const { hoverHint, hoverHandlers } = useClipHover(project);
  const clipHandlers = useMemo(
    () => ({ ...hoverHandlers, onClipPointerDown, onClipTrimPointerDown, onClipDoubleClick }),
    [hoverHandlers, onClipPointerDown, onClipTrimPointerDown, onClipDoubleClick],
  );

  const isEditing = Boolean(dragState ?? trimState);
  const hint = isEditing ? gestureHint(dragState, trimState) : hoverHint;
  const snapMs = (trimState ?? dragState?.target)?.snapMs ?? null;

  // A playhead out of view is drawn at the nearer edge, where it can still be taken hold of.
  const playheadPx = clamp(playheadMs, 0, timelineViewMs) * pixelsPerMs;
  const playheadX = clamp(playheadPx - viewport.scrollLeft, 0, viewport.width);
  const [isPlayheadHovered, setPlayheadHovered] = useState(false);
  const playheadGrip = {
    onPointerDown: scrub.onPlayheadPress,
    onPointerEnter: () => setPlayheadHovered(true),
    onPointerLeave: () => setPlayheadHovered(false),
  };

  // At a fresh cut the playhead's strip lies over the trim handles there: those come first.
  const stripGrip = {
    ...playheadGrip,
    onPointerDown(press: PointerEvent) {
      const handle = trimHandleAt(pointerPosition(press));
      const found = handle && findClip(project, handle.clipId);
      if (found) onClipTrimPointerDown(press, found.clip, found.track.id, handle.edge);
      else scrub.onPlayheadPress(press);
    },
  };

  return (
    <div className={classNames("timeline-panel", isEditing && "editing")} style={PANEL_STYLE}>
      <div className="timeline-global-overlay">
        <div className="global-playhead-line" style={movedTo(TRACK_HEADER_WIDTH_PX + playheadX)} />
      </div>

      <TimelineToolbar
        canUndo={props.canUndo}
        canRedo={props.canRedo}
        canDelete={selection.size > 0}
        onUndo={props.onUndo}
        onRedo={props.onRedo}
        onSplit={props.onSplit}
        onDelete={props.onDelete}
        timelineZoomValue={props.timelineZoomValue}
        onTimelineZoomChange={props.onTimelineZoomChange}
        onTimelineZoomStepOut={props.onTimelineZoomStepOut}
        onTimelineZoomStepIn={props.onTimelineZoomStepIn}
      />

      <div className="timeline-ruler-wrapper">
        <div className="timeline-ruler-spacer" />
        <div
          className={classNames("timeline-ruler", viewport.scrollLeft > 0 && "scrolled")}
          onPointerDown={(event) => claimPress(event) && jumpTo(pointerPosition(event))}
        >
          <RulerTicks {...{ timelineViewMs, pixelsPerMs, fps, contentWidthPx, viewport }} />
          <div className="playhead-handle" style={movedTo(playheadX)} {...playheadGrip}>
            <div className="playhead-knob" />
          </div>
        </div>
      </div>

      <div className="timeline-tracks-wrapper">
        {!project && <TimelineEmptyState {...props} heightPx={viewport.height} />}
        <div
          ref={headersRef}
          className="timeline-track-headers"
          onWheel={(event) => areaRef.current?.scrollBy({ top: event.deltaY })}
        >
          {tracks.map((track, index) => (
            <TrackHeader
              key={track.id}
              track={track}
              uiOrderIndex={index}
              onToggleLocked={props.onToggleLocked}
              onToggleMuted={props.onToggleMuted}
              onToggleHidden={props.onToggleHidden}
            />
          ))}
          <div
            className="timeline-track-headers-scrollbar-spacer"
            style={{ height: viewport.scrollbarHeight }}
          />
        </div>

        <div
          ref={areaRef}
          className="timeline-track-content-wrapper"
          onPointerDown={onLaneAreaPress}
        >
          <div className="timeline-track-content" style={{ width: contentWidthPx }}>
            {marquee && <div className="marquee-selection-box" style={marquee} />}
            {project && (
              <>
                <div
                  className="playhead-drag-area"
                  style={movedTo(viewport.scrollLeft + playheadX)}
                  {...stripGrip}
                />
                <PlayheadScissors
                  viewportX={playheadX}
                  viewport={viewport}
                  timecode={formatTimecode(playheadMs, fps)}
                  isPlaying={props.isPlaying}
                  isPlayheadHovered={isPlayheadHovered}
                  scrub={scrub}
                />
              </>
            )}
            {tracks.map((track, index) => (
              <TrackLane
                key={track.id}
                {...{ track, project, mediaItems, pixelsPerMs, drawn, selection, snapMs }}
                uiOrderIndex={index}
                dragState={dragState?.target?.trackId === track.id ? dragState : null}
                trimState={trimState?.trackId === track.id ? trimState : null}
                handlers={clipHandlers}
              />
            ))}
          </div>
        </div>
      </div>

      {hint && <TimelineTooltip hint={hint} project={project} mediaItems={mediaItems} />}
      {dragState?.type === "asset" && !dragState.target && <DragGhost drag={dragState} />}
    </div>
  );
}
