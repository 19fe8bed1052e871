import { clamp } from "./math";
import { clipEndMs } from "./project";
import { TRACK_KIND_ORDER, tracksOfKind } from "./tracks";
import type { KivoProject, KivoTrack } from "./types";

/** The timeline always shows at least this length. */
export const MIN_TIMELINE_VIEW_MS = 10_000;
export const TRACK_HEADER_WIDTH_PX = 220;
/** The lanes scroll this far past the end of the shown length. */
export const TIMELINE_TAIL_PX = 220;

const AUTO_SCROLL_EDGE_PX = 50;
const AUTO_SCROLL_MIN_SPEED_PX = 1;
const AUTO_SCROLL_MAX_SPEED_PX = 8;
const SCRUB_SCROLL_MIN_SPEED_PX = 0.5;

const DRAWN_PAGE_PX = 500;

export interface TimeRange {
  startMs: number;
  endMs: number;
}

export const rangesMeet = (range: TimeRange, startMs: number, endMs: number) =>
  startMs < range.endMs && endMs > range.startMs;

/** The tracks from the top lane down. A track of an unknown kind is not shown. */
export const orderedTracks = (project: KivoProject | null) =>
  TRACK_KIND_ORDER.flatMap((kind) => tracksOfKind(project?.timeline.tracks ?? [], kind));

export const clipIdsInRange = (tracks: KivoTrack[], range: TimeRange) =>
  tracks
    .flatMap((track) => track.clips)
    .filter((clip) => rangesMeet(range, clip.start_ms, clipEndMs(clip)))
    .map((clip) => clip.id);

/**
 * The stretch whose clips are put on the page: the visible one with a margin, so that a long
 * project costs no more than a short one. It moves in pages, so most scrolling leaves it as it is.
 */
export function drawnRange(scrollLeftPx: number, widthPx: number, pixelsPerMs: number): TimeRange {
  const pageMs = DRAWN_PAGE_PX / pixelsPerMs;
  return {
    startMs: (Math.floor(scrollLeftPx / DRAWN_PAGE_PX) - 1) * pageMs,
    endMs: (Math.ceil((scrollLeftPx + widthPx) / DRAWN_PAGE_PX) + 1) * pageMs,
  };
}

/** Pixels per frame, negative to the left, for a pointer at `x` in lanes `widthPx` wide. */
function edgeScroll(x: number, widthPx: number, minSpeedPx: number, exponent: number): number {
  const direction = x < AUTO_SCROLL_EDGE_PX ? -1 : 1;
  const distancePx = direction < 0 ? x : widthPx - x;
  if (distancePx >= AUTO_SCROLL_EDGE_PX) return 0;
  const closeness = clamp(1 - distancePx / AUTO_SCROLL_EDGE_PX, 0, 1);
  return direction * (minSpeedPx + (AUTO_SCROLL_MAX_SPEED_PX - minSpeedPx) * closeness ** exponent);
}

export const dragScrollSpeed = (x: number, widthPx: number) =>
  edgeScroll(x, widthPx, AUTO_SCROLL_MIN_SPEED_PX, 1);

/** Starts more gently than a drag's, since the user is looking for a frame. */
export const scrubScrollSpeed = (x: number, widthPx: number) =>
  edgeScroll(x, widthPx, SCRUB_SCROLL_MIN_SPEED_PX, 2);
