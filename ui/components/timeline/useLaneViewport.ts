import { type RefObject, useLayoutEffect, useRef, useState } from "react";
import { flushSync } from "react-dom";

export interface LaneViewport {
  width: number;
  height: number;
  scrollLeft: number;
  scrollTop: number;
  scrollbarHeight: number;
}

const NOT_MEASURED = { width: 0, height: 0, scrollLeft: 0, scrollTop: 0, scrollbarHeight: 0 };

const measure = (area: HTMLElement): LaneViewport => ({
  width: area.clientWidth,
  height: area.clientHeight,
  scrollLeft: area.scrollLeft,
  scrollTop: area.scrollTop,
  scrollbarHeight: area.offsetHeight - area.clientHeight,
});

/** Follows the visible part of the lane area, and keeps its middle in place when the scale changes. */
export function useLaneViewport(areaRef: RefObject<HTMLElement | null>, pixelsPerMs: number) {
  const [viewport, setViewport] = useState<LaneViewport>(NOT_MEASURED);

  useLayoutEffect(() => {
    const area = areaRef.current;
    if (!area) return;
    const observer = new ResizeObserver(() => setViewport(measure(area)));
    // At once, or the ruler, the headers and the playhead would trail the lanes by a frame.
    const onScroll = () => flushSync(() => setViewport(measure(area)));
    observer.observe(area);
    area.addEventListener("scroll", onScroll);
    return () => {
      observer.disconnect();
      area.removeEventListener("scroll", onScroll);
    };
  }, [areaRef]);

  const previousScale = useRef(pixelsPerMs);
  useLayoutEffect(() => {
    const area = areaRef.current;
    if (!area || previousScale.current === pixelsPerMs) return;
    // The stored offset, because the browser has already cut the real one to the new width.
    const middleMs = (viewport.scrollLeft + viewport.width / 2) / previousScale.current;
    previousScale.current = pixelsPerMs;
    area.scrollLeft = middleMs * pixelsPerMs - viewport.width / 2;
    setViewport(measure(area));
  }, [areaRef, pixelsPerMs, viewport]);

  return viewport;
}
