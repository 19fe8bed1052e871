import { clamp } from "./math";

export const ZOOM_LEVEL_MIN = 0;
export const ZOOM_LEVEL_MAX = 100;
export const DEFAULT_ZOOM_LEVEL = 50;
export const ZOOM_STEP = 8;

const MIN_PIXELS_PER_MS = 0.00035;
const MAX_PIXELS_PER_MS = 0.12;

export const clampZoomLevel = (level: number) => clamp(level, ZOOM_LEVEL_MIN, ZOOM_LEVEL_MAX);

/** Eased, so that the upper half of the slider gives fine control over the close views. */
export function zoomLevelToPixelsPerMs(level: number): number {
  const eased = 1 - (1 - clampZoomLevel(level) / ZOOM_LEVEL_MAX) ** 2;
  return MIN_PIXELS_PER_MS * (MAX_PIXELS_PER_MS / MIN_PIXELS_PER_MS) ** eased;
}
