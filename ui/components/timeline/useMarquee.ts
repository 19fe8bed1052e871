import { type PointerEvent, useState } from "react";
import { DRAG_CLICK_TOLERANCE_PX, isBeyond } from "../../model/gestures";
import { clipIdsInRange } from "../../model/timelineView";
import type { KivoTrack, Point } from "../../model/types";
import { claimPress } from "../../state/claimPress";
import { isOverLanes, pointerPosition, toContent } from "../../state/laneArea";
import { trackPointer } from "../../state/trackPointer";
import { laneAreaOf } from "./lanes";

interface MarqueeOptions {
  tracks: KivoTrack[];
  pixelsPerMs: number;
  selectedClipIds: string[];
  onSelectClipIds: (ids: string[]) => void;
  /** A press that was released before it became a marquee. */
  onClick: (position: Point) => void;
}

const boxBetween = (a: Point, b: Point) => ({
  left: Math.min(a.x, b.x),
  top: Math.min(a.y, b.y),
  width: Math.abs(a.x - b.x),
  height: Math.abs(a.y - b.y),
});

/** A press on the empty part of the lanes. The marquee is in the content's pixels. */
export function useMarquee(options: MarqueeOptions) {
  const { tracks, pixelsPerMs, selectedClipIds, onSelectClipIds, onClick } = options;
  const [marquee, setMarquee] = useState<ReturnType<typeof boxBetween> | null>(null);

  function onLaneAreaPress(press: PointerEvent<HTMLElement>) {
    const area = press.currentTarget;
    const start = pointerPosition(press);
    if (!isOverLanes(area, start) || !claimPress(press)) return;
    const base = press.ctrlKey ? selectedClipIds : [];
    onSelectClipIds(base);

    const anchor = toContent(area, start);
    let moved = false;
    trackPointer(press, {
      onMove(event) {
        const position = pointerPosition(event);
        moved ||= isBeyond(start, position, DRAG_CLICK_TOLERANCE_PX);
        if (!moved) return;
        const box = boxBetween(anchor, toContent(area, position));
        const trackIds = laneAreaOf(area).trackIdsBetween(box.top, box.top + box.height);
        const touched = clipIdsInRange(
          tracks.filter(({ id }) => trackIds.includes(id)),
          { startMs: box.left / pixelsPerMs, endMs: (box.left + box.width) / pixelsPerMs },
        );
        setMarquee(box);
        onSelectClipIds([...new Set([...base, ...touched])]);
      },
      onRelease(event) {
        setMarquee(null);
        if (!moved && event.type === "pointerup") onClick(start);
      },
    });
  }

  return { marquee, onLaneAreaPress };
}
