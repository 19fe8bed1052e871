import { memo } from "react";
import { buildRulerTicks } from "../../model/ruler";
import { classNames } from "../common/classNames";
import type { LaneViewport } from "./useLaneViewport";

interface RulerTicksProps {
  timelineViewMs: number;
  pixelsPerMs: number;
  fps: number;
  contentWidthPx: number;
  viewport: LaneViewport;
}

export const RulerTicks = memo(function RulerTicks(props: RulerTicksProps) {
  const { timelineViewMs, pixelsPerMs, fps, contentWidthPx, viewport } = props;
  const ticks = buildRulerTicks(
    timelineViewMs,
    pixelsPerMs,
    viewport.width,
    viewport.scrollLeft,
    fps,
  );
  return (
    <div
      className="timeline-ruler-inner"
      style={{ width: contentWidthPx, transform: `translateX(${-viewport.scrollLeft}px)` }}
    >
      {ticks.map(({ timeMs, position, isMajor, height, label }) => (
        <div
          key={timeMs}
          className={classNames("ruler-tick", isMajor ? "major" : "minor")}
          style={{ left: position }}
        >
          <div className="ruler-line" style={{ height }} />
          {label && <div className="ruler-label">{label}</div>}
        </div>
      ))}
    </div>
  );
});
