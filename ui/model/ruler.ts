import { DEFAULT_FPS } from "./constants";
import { formatTimecode } from "./timecode";

interface RulerTick {
  /** Pixels from the timeline's start. */
  position: number;
  timeMs: number;
  isMajor: boolean;
  label?: string;
  height: number;
}

const SECOND = 1000;
const MINUTE = 60 * SECOND;
const HOUR = 60 * MINUTE;

const MIN_LABEL_SPACING_PX = 80;
const MINOR_TICK_HEIGHT_PX = 6;
const MAJOR_STEPS_MS = [
  ...[0.5, 1, 2, 5, 10, 30].map((seconds) => seconds * SECOND),
  ...[1, 2, 5, 10, 30].map((minutes) => minutes * MINUTE),
];

function majorTickHeight(stepMs: number): number {
  if (stepMs < 10 * SECOND) return 16;
  if (stepMs < MINUTE) return 14;
  return stepMs < HOUR ? 12 : 10;
}

/** The ticks of the visible part of the ruler, and one more on each side. */
export function buildRulerTicks(
  viewMs: number,
  pixelsPerMs: number,
  viewportWidthPx: number,
  scrollLeftPx = 0,
  fps = DEFAULT_FPS,
): RulerTick[] {
  const majorMs = MAJOR_STEPS_MS.find((ms) => ms * pixelsPerMs >= MIN_LABEL_SPACING_PX) ?? HOUR;
  const minorMs = majorMs / (majorMs >= MINUTE ? 10 : 5);
  const minorPx = minorMs * pixelsPerMs;
  const firstMs = Math.max(0, Math.floor(scrollLeftPx / minorPx) - 1) * minorMs;
  const lastMs = (Math.ceil((scrollLeftPx + viewportWidthPx) / minorPx) + 1) * minorMs;

  const ticks: RulerTick[] = [];
  for (let timeMs = firstMs; timeMs <= Math.min(lastMs, viewMs); timeMs += minorMs) {
    const isMajor = timeMs % majorMs === 0;
    ticks.push({
      position: timeMs * pixelsPerMs,
      timeMs,
      isMajor,
      label: isMajor ? formatTimecode(timeMs, fps) : undefined,
      height: isMajor ? majorTickHeight(majorMs) : MINOR_TICK_HEIGHT_PX,
    });
  }
  return ticks;
}
