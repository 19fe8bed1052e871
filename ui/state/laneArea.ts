import type { Point } from "../model/types";

/** The timeline's scrolling lanes, as the timeline hands them to the drags that cross them. */
export interface LaneArea {
  element: HTMLElement;
  /** The tracks whose lanes reach into a band of the content, from the top down. */
  trackIdsBetween: (topPx: number, bottomPx: number) => string[];
}

export const pointerPosition = (event: { clientX: number; clientY: number }): Point => ({
  x: event.clientX,
  y: event.clientY,
});

/** A window position measured from the area's visible top-left corner. */
export function toViewport(area: HTMLElement, { x, y }: Point): Point {
  const box = area.getBoundingClientRect();
  return { x: x - box.left, y: y - box.top };
}

/** A window position measured from time 0 of the top lane. */
export function toContent(area: HTMLElement, position: Point): Point {
  const { x, y } = toViewport(area, position);
  return { x: x + area.scrollLeft, y: y + area.scrollTop };
}

/** False on the scroll bars, and where lanes lie scrolled away under other parts of the window. */
export function isOverLanes(area: HTMLElement, position: Point): boolean {
  const { x, y } = toViewport(area, position);
  return x >= 0 && y >= 0 && x < area.clientWidth && y < area.clientHeight;
}

/**
 * On every animation frame, scrolls the lanes by `speedPx()` and calls `onStep` unless that is 0.
 * Returns the function that ends it.
 */
export function startAutoScroll(area: HTMLElement, speedPx: () => number, onStep: () => void) {
  // The browser scrolls by whole pixels only.
  let owedPx = 0;
  let frame = requestAnimationFrame(function step() {
    frame = requestAnimationFrame(step);
    const speed = speedPx();
    if (speed === 0) return;
    owedPx += speed;
    area.scrollLeft += Math.trunc(owedPx);
    owedPx %= 1;
    onStep();
  });
  return () => cancelAnimationFrame(frame);
}
