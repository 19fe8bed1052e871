import { type PointerEvent, useEffect, useLayoutEffect, useRef } from "react";
import {
  playheadLeftPx,
  type ReplaceGeometry,
  selectionStartAfterDrag,
  timeInWindow,
} from "../../../model/replaceGeometry";
import { trackPointer } from "../../../state/trackPointer";
import { classNames } from "../../common/classNames";
import { Filmstrip, useFilmstrip } from "./Filmstrip";
import { trace } from "./log";

interface ReplaceTimelineProps {
  videoPath: string;
  geometry: ReplaceGeometry;
  currentMs: number;
  onWidth: (widthPx: number) => void;
  onSeek: (ms: number) => void;
  onDragStart: () => void;
  onDrag: (selectionStartMs: number) => void;
}

export function ReplaceTimeline(props: ReplaceTimelineProps) {
  const { videoPath, geometry, currentMs, onWidth, onSeek, onDragStart, onDrag } = props;
  const { canTrim, selectionWindowLeftPx: left, selectionWindowWidthPx: width } = geometry;
  const timeline = useRef<HTMLDivElement>(null);
  const frames = useFilmstrip(videoPath, geometry.videoDurationMs, geometry.desiredFrameCount);

  useLayoutEffect(() => {
    const element = timeline.current;
    if (!element) return;
    const observer = new ResizeObserver(() => onWidth(element.clientWidth));
    observer.observe(element);
    return () => observer.disconnect();
  }, [onWidth]);

  const filmstripStatus = frames ? (frames.length > 0 ? "ready" : "error") : "loading";
  useEffect(() => {
    trace("filmstrip:state", { videoPath, filmstripStatus, frameCount: frames?.length ?? 0 });
  }, [videoPath, filmstripStatus, frames]);
  useEffect(() => {
    trace("timeline:metrics", { videoPath, ...geometry, currentMs });
  }, [videoPath, geometry, currentMs]);

  function onPress(press: PointerEvent) {
    const xPx = press.clientX - press.currentTarget.getBoundingClientRect().left;
    const pressedMs = timeInWindow(geometry, xPx);
    if (pressedMs !== null) return onSeek(pressedMs);
    if (!(press.target as Element).closest(".is-draggable")) return;
    press.preventDefault();
    onDragStart();
    trackPointer(press, {
      onMove: ({ clientX }) => onDrag(selectionStartAfterDrag(geometry, clientX - press.clientX)),
    });
  }

  return (
    <div className="replace-video-timeline-shell">
      <div
        ref={timeline}
        className={classNames(
          "replace-video-timeline",
          filmstripStatus === "ready" && "has-filmstrip",
        )}
        onPointerDown={onPress}
      >
        <div
          className={classNames("replace-video-filmstrip-track", canTrim && "is-draggable")}
          style={{
            width: geometry.stripWidthPx,
            transform: `translateX(${geometry.stripOffsetPx}px)`,
          }}
        >
          <Filmstrip frames={frames} />
        </div>
        {canTrim && (
          <>
            <div className="replace-video-dim-mask left" style={{ width: left }} />
            <div className="replace-video-dim-mask right" style={{ width: left }} />
            <div className="replace-video-selection" style={{ left, width }}>
              <div className="replace-video-selection-grip" />
              <div className="replace-video-selection-grip" />
            </div>
          </>
        )}
        <div
          className="replace-video-playhead"
          style={{ left: playheadLeftPx(geometry, currentMs) }}
        >
          <div className="replace-video-playhead-line" />
        </div>
      </div>
    </div>
  );
}
