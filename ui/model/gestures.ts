import { newClipDurationMs } from "./media";
import { clipEndMs, findTrack, projectFps } from "./project";
import { MOVE_SNAP_PX, snapClipRange, type SnapScene, snapToTargets, TRIM_SNAP_PX } from "./snap";
import { snapToFrame } from "./timecode";
import type { TimeRange } from "./timelineView";
import { isPlacementFree } from "./tracks";
import { edgeMs, type EdgeMove, previewTrim } from "./trim";
import type { DragPayload, KivoClip, KivoTrack, Point } from "./types";

/** A press that stays this close to where it began is a click. */
export const DRAG_CLICK_TOLERANCE_PX = 5;

/** Where the dragged thing would land. */
export interface DropTarget {
  trackId: string;
  snappedStartMs: number;
  /** The time that one of its edges snapped to. */
  snapMs: number | null;
}

/** A medium or a clip on its way. Positions are window pixels. */
export type DragState = DragPayload & {
  currentPos: Point;
  /** Where the pressed element was grabbed, from its top-left corner. */
  offset: Point;
  originalSize: { width: number; height: number };
  /** Null while the pointer is off the lanes. */
  target: DropTarget | null;
  /** The latest time that the drag has come to; the timeline grows to show it. */
  reachMs: number;
};

export interface TrimState {
  trackId: string;
  /** The clip as it was at the press. */
  initial: KivoClip;
  /** The clip as the trim would leave it now. */
  trimmed: KivoClip;
  /** The time that the moving edge snapped to. */
  snapMs: number | null;
  currentPos: Point;
}

/** What the timeline's tooltip shows, and where. */
export interface TimelineHint extends TimeRange {
  /** While a medium is dragged, the medium's id. */
  clipId: string;
  position: Point;
}

export const isBeyond = (from: Point, to: Point, tolerancePx: number) =>
  Math.abs(to.x - from.x) > tolerancePx || Math.abs(to.y - from.y) > tolerancePx;

const draggedId = (drag: DragPayload) => (drag.type === "clip" ? drag.data.clipId : drag.data.id);

/** The length of the clip that a drop would give. */
export const draggedDurationMs = (drag: DragPayload) =>
  drag.type === "clip" ? drag.data.durationMs : newClipDurationMs(drag.data);

/** Where a drag lands whose left edge is `leftPx` into the lane of a track. */
export function dropTargetAt(
  drag: DragPayload,
  trackId: string,
  leftPx: number,
  scene: SnapScene,
): DropTarget {
  const id = draggedId(drag);
  const durationMs = draggedDurationMs(drag);
  const wantedMs = Math.max(0, Math.round(leftPx / scene.pixelsPerMs));
  const snap = snapClipRange(wantedMs, durationMs, MOVE_SNAP_PX, scene, id);
  const exactMs = Math.max(0, Math.round(snap.snappedStartMs));
  const frameMs = snapToFrame(exactMs, projectFps(scene.project));

  // A neighbour may end between two frames; rounding must not push the clip into it.
  const clips = findTrack(scene.project, trackId)?.clips ?? [];
  const isFree = (startMs: number) => isPlacementFree(clips, id, startMs, durationMs);
  const snappedStartMs = !isFree(frameMs) && isFree(exactMs) ? exactMs : frameMs;
  return { trackId, snappedStartMs, snapMs: snap.snapTargetMs };
}

/** The trim that results from pulling an edge `pulledPx` to the right. */
export function pullEdge(
  track: KivoTrack,
  clip: KivoClip,
  move: Omit<EdgeMove, "deltaMs">,
  pulledPx: number,
  scene: SnapScene,
) {
  const fromMs = edgeMs(clip, move.edge);
  const wantedMs = fromMs + Math.round(pulledPx / scene.pixelsPerMs);
  const snap = snapToTargets(wantedMs, TRIM_SNAP_PX, scene, clip.id);
  const toMs = snapToFrame(snap.snappedMs, projectFps(scene.project));
  // An edge that was only pressed stays put, even between two frames or near a target.
  const deltaMs = pulledPx === 0 ? 0 : toMs - fromMs;
  return { ...previewTrim(track, clip, { ...move, deltaMs }), snapMs: snap.snapTargetMs };
}

export const clipRange = (clip: KivoClip): TimeRange => ({
  startMs: clip.start_ms,
  endMs: clipEndMs(clip),
});

/** Where a clip is drawn while `trim` runs on its track: on the main track later clips follow. */
export function rangeDuringTrim(
  clip: KivoClip,
  track: KivoTrack,
  trim: TrimState | null,
): TimeRange {
  if (clip.id === trim?.initial.id) return clipRange(trim.trimmed);
  const follows = trim && track.kind === "video" && clip.start_ms > trim.initial.start_ms;
  const shiftMs = follows ? clipEndMs(trim.trimmed) - clipEndMs(trim.initial) : 0;
  return { startMs: clip.start_ms + shiftMs, endMs: clipEndMs(clip) + shiftMs };
}

/** The range that the running drag or trim would give. */
export function gestureHint(drag: DragState | null, trim: TrimState | null): TimelineHint | null {
  if (trim)
    return { clipId: trim.initial.id, position: trim.currentPos, ...clipRange(trim.trimmed) };
  if (!drag?.target) return null;
  const startMs = drag.target.snappedStartMs;
  const endMs = startMs + draggedDurationMs(drag);
  return { clipId: draggedId(drag), position: drag.currentPos, startMs, endMs };
}
