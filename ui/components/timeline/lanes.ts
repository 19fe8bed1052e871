import type { LaneArea } from "../../state/laneArea";

/** The lanes under `element`, as the drags that cross them need them. */
export const laneAreaOf = (element: HTMLElement): LaneArea => ({
  element,
  trackIdsBetween: (topPx, bottomPx) =>
    [...element.querySelectorAll<HTMLElement>(".track-lane-row")]
      .filter((lane) => lane.offsetTop <= bottomPx && topPx < lane.offsetTop + lane.offsetHeight)
      .flatMap((lane) => lane.dataset.trackId ?? []),
});
