import { clamp } from "./math";
import type { ReplaceMode } from "./types";

const MAX_FILMSTRIP_FRAMES = 28;
const UNMEASURED_TIMELINE_PX = 640;

export interface ReplaceChoice {
  videoDurationMs: number;
  clipDurationMs: number;
  smartFit: boolean;
  wantedStartMs: number;
  /** 0 until it has been measured. */
  timelineWidth: number;
}

function replaceMode({ smartFit, videoDurationMs, clipDurationMs }: ReplaceChoice): ReplaceMode {
  if (smartFit) return "fit-full";
  return videoDurationMs > clipDurationMs ? "trim" : "preview-short";
}

/** The widths of a strip that slides and of the window that marks the selection on it. */
function slidingStrip(viewportWidth: number, videoDurationMs: number, selectionMs: number) {
  const seconds = Math.max(0.001, selectionMs / 1000);
  const targetWidthPx = clamp(Math.round(viewportWidth * 0.24), 128, 192);
  const pxPerSecond = clamp(targetWidthPx / seconds, 7, 22);
  const widestWindowPx = Math.round(viewportWidth * 0.4);
  return {
    selectionWindowWidthPx: clamp(Math.round(seconds * pxPerSecond), 96, widestWindowPx),
    stripWidthPx: Math.max(viewportWidth, Math.round((videoDurationMs / 1000) * pxPerSecond)),
  };
}

/**
 * Which stretch of a new video replaces a clip, and how the dialog's timeline shows it. When
 * trimming, the window stands in the middle and the strip slides under it; otherwise window and
 * strip are the whole timeline.
 */
export function replaceGeometry(choice: ReplaceChoice) {
  const { videoDurationMs } = choice;
  const mode = replaceMode(choice);
  const canTrim = mode === "trim";
  const selectionDurationMs = canTrim ? choice.clipDurationMs : videoDurationMs;
  const maxSelectionStartMs = videoDurationMs - selectionDurationMs;
  const selectionStartMs = clamp(choice.wantedStartMs, 0, maxSelectionStartMs);

  const viewportWidth = Math.max(1, choice.timelineWidth || UNMEASURED_TIMELINE_PX);
  const { selectionWindowWidthPx, stripWidthPx } = canTrim
    ? slidingStrip(viewportWidth, videoDurationMs, selectionDurationMs)
    : { selectionWindowWidthPx: viewportWidth, stripWidthPx: viewportWidth };
  const selectionWindowLeftPx = Math.max(0, (viewportWidth - selectionWindowWidthPx) / 2);
  const stripTravelPx = Math.max(0, stripWidthPx - selectionWindowWidthPx);
  const travelledPx = (selectionStartMs / Math.max(1, maxSelectionStartMs)) * stripTravelPx;

  return {
    mode,
    canTrim,
    videoDurationMs,
    selectionStartMs,
    selectionDurationMs,
    selectionEndMs: selectionStartMs + selectionDurationMs,
    maxSelectionStartMs,
    selectionWindowWidthPx,
    selectionWindowLeftPx,
    stripWidthPx,
    stripTravelPx,
    stripOffsetPx: selectionWindowLeftPx - travelledPx,
    desiredFrameCount: clamp(Math.ceil(stripWidthPx / 96), canTrim ? 10 : 8, MAX_FILMSTRIP_FRAMES),
  };
}

export type ReplaceGeometry = ReturnType<typeof replaceGeometry>;

export function playheadLeftPx(geometry: ReplaceGeometry, currentMs: number): number {
  const progress =
    (currentMs - geometry.selectionStartMs) / Math.max(1, geometry.selectionDurationMs);
  return geometry.selectionWindowLeftPx + clamp(progress, 0, 1) * geometry.selectionWindowWidthPx;
}

/** The time of the new video under a point of the timeline; null outside the window. */
export function timeInWindow(geometry: ReplaceGeometry, xPx: number): number | null {
  const progress = (xPx - geometry.selectionWindowLeftPx) / geometry.selectionWindowWidthPx;
  if (progress < 0 || progress > 1) return null;
  return geometry.selectionStartMs + progress * geometry.selectionDurationMs;
}

/** The selection's start once the strip has been dragged `dxPx` to the right. */
export function selectionStartAfterDrag(geometry: ReplaceGeometry, dxPx: number): number {
  const { selectionStartMs, maxSelectionStartMs, stripTravelPx } = geometry;
  if (stripTravelPx === 0) return selectionStartMs;
  const startMs = selectionStartMs - (dxPx * maxSelectionStartMs) / stripTravelPx;
  return clamp(startMs, 0, maxSelectionStartMs);
}

/** When a filmstrip's frames are taken, in seconds: evenly, past the often black first moment. */
export function filmstripTimesSec(durationMs: number, frameCount: number): number[] {
  const mostFrames = durationMs < 1200 ? 6 : durationMs < 2500 ? 8 : MAX_FILMSTRIP_FRAMES;
  const count = clamp(frameCount, 1, mostFrames);
  const durationSec = Math.max(0, durationMs / 1000);
  const leadInSec = durationSec > 1.5 ? 0.15 : 0;
  return Array.from({ length: count }, (_, index) => {
    const fraction = count === 1 ? 0.5 : index / (count - 1);
    return leadInSec + (durationSec - leadInSec) * fraction;
  });
}
