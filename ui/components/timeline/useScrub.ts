import { type PointerEvent, type RefObject, useState } from "react";
import { flushSync } from "react-dom";
import { isBeyond } from "../../model/gestures";
import { clamp } from "../../model/math";
import { snapToFrame } from "../../model/timecode";
import { scrubScrollSpeed } from "../../model/timelineView";
import type { Point } from "../../model/types";
import { claimPress } from "../../state/claimPress";
import { pointerPosition, startAutoScroll, toContent, toViewport } from "../../state/laneArea";
import { trackPointer } from "../../state/trackPointer";
import { useStableCallback } from "../../state/useStableCallback";

const SCISSORS_CLICK_TOLERANCE_PX = 2;

interface ScrubOptions {
  areaRef: RefObject<HTMLElement | null>;
  pixelsPerMs: number;
  timelineViewMs: number;
  fps: number;
  playheadMs: number;
  onSetPlayheadMs: (ms: number) => void;
  onSplit: () => void;
}

/** The gestures that move the playhead: a click, its handle, its grab strip and its scissors. */
export function useScrub(options: ScrubOptions) {
  const { areaRef, pixelsPerMs, timelineViewMs, fps, playheadMs, onSetPlayheadMs, onSplit } =
    options;
  const [held, setHeld] = useState<"playhead" | "scissors" | null>(null);

  const timeAt = (area: HTMLElement, position: Point) =>
    snapToFrame(clamp(toContent(area, position).x / pixelsPerMs, 0, timelineViewMs), fps);

  const seekTo = useStableCallback((position: Point) => {
    if (areaRef.current) onSetPlayheadMs(timeAt(areaRef.current, position));
  });

  /** Lets the playhead follow the pointer, `shiftPx` beside it, and scrolls at the lanes' edges. */
  function follower(area: HTMLElement, shiftPx: number) {
    let pointer: Point | null = null;
    // Rendered at once, so that the playhead is drawn in the same frame as the pointer.
    const seek = () => flushSync(() => pointer && seekTo({ ...pointer, x: pointer.x + shiftPx }));
    const speedPx = () => {
      if (!pointer) return 0;
      const speed = scrubScrollSpeed(toViewport(area, pointer).x, area.offsetWidth);
      return speed > 0 && toContent(area, pointer).x >= timelineViewMs * pixelsPerMs ? 0 : speed;
    };
    const stopAutoScroll = startAutoScroll(area, speedPx, seek);
    return {
      moveTo(position: Point) {
        pointer = position;
        seek();
      },
      stop() {
        stopAutoScroll();
        setHeld(null);
      },
    };
  }

  const onPlayheadPress = useStableCallback((press: PointerEvent) => {
    const area = areaRef.current;
    if (!area || !claimPress(press)) return;
    setHeld("playhead");
    seekTo(pointerPosition(press));
    const { moveTo, stop } = follower(area, 0);
    trackPointer(press, { onMove: (event) => moveTo(pointerPosition(event)), onRelease: stop });
  });

  /** A click splits; a drag moves the playhead and reports the scissors' new top in the viewport. */
  const onScissorsPress = useStableCallback(
    (press: PointerEvent, onTopChange: (topPx: number) => void) => {
      const area = areaRef.current;
      if (!area || !claimPress(press)) return;
      const box = press.currentTarget.getBoundingClientRect();
      const start = pointerPosition(press);
      const centre = { x: box.left + box.width / 2, y: box.top };
      // The scissors cut where they are drawn, which is not at a playhead that is out of view.
      if (Math.abs(toContent(area, centre).x - playheadMs * pixelsPerMs) > 1) seekTo(centre);

      setHeld("scissors");
      const { moveTo, stop } = follower(area, centre.x - start.x);
      let moved = false;
      trackPointer(press, {
        onMove(event) {
          const position = pointerPosition(event);
          moved ||= isBeyond(start, position, SCISSORS_CLICK_TOLERANCE_PX);
          if (!moved) return;
          onTopChange(toViewport(area, position).y - (start.y - box.top));
          moveTo(position);
        },
        onRelease(event) {
          stop();
          if (!moved && event.type === "pointerup") onSplit();
        },
      });
    },
  );

  return { held, seekTo, onPlayheadPress, onScissorsPress };
}

export type Scrub = ReturnType<typeof useScrub>;
