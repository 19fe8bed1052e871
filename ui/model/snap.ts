import { clipEndMs } from "./project";
import type { KivoProject } from "./types";

export const MOVE_SNAP_PX = 10;
export const TRIM_SNAP_PX = 4;

export interface SnapView {
  pixelsPerMs: number;
  playheadMs: number;
}

/** What there is to snap to, and at which scale. */
export interface SnapScene extends SnapView {
  project: KivoProject;
}

interface SnapResult {
  snappedMs: number;
  snapTargetMs: number | null;
}

interface RangeSnapResult {
  snappedStartMs: number;
  snapTargetMs: number | null;
}

/** The nearest target in reach. Ties go to the playhead, then to 0, then to the earlier clip. */
export function snapToTargets(
  ms: number,
  thresholdPx: number,
  { project, pixelsPerMs, playheadMs }: SnapScene,
  excludeClipId?: string,
): SnapResult {
  const reachMs = thresholdPx / pixelsPerMs;
  let snapTargetMs: number | null = null;
  let nearestMs = Infinity;
  const consider = (targetMs: number) => {
    const distanceMs = Math.abs(ms - targetMs);
    if (distanceMs > reachMs || distanceMs >= nearestMs) return;
    snapTargetMs = targetMs;
    nearestMs = distanceMs;
  };

  consider(playheadMs);
  consider(0);
  for (const track of project.timeline.tracks) {
    for (const clip of track.clips) {
      if (clip.id === excludeClipId) continue;
      consider(clip.start_ms);
      consider(clipEndMs(clip));
    }
  }
  return { snappedMs: snapTargetMs ?? ms, snapTargetMs };
}

/** Snaps a range by whichever of its ends is nearer to a target; the start wins a tie. */
export function snapClipRange(
  startMs: number,
  durationMs: number,
  thresholdPx: number,
  scene: SnapScene,
  excludeClipId?: string,
): RangeSnapResult {
  const snapEdge = (offsetMs: number) => {
    const edgeMs = startMs + offsetMs;
    const { snappedMs, snapTargetMs } = snapToTargets(edgeMs, thresholdPx, scene, excludeClipId);
    const distanceMs = snapTargetMs === null ? Infinity : Math.abs(snappedMs - edgeMs);
    return { distanceMs, result: { snappedStartMs: snappedMs - offsetMs, snapTargetMs } };
  };
  const start = snapEdge(0);
  const end = snapEdge(durationMs);
  return (start.distanceMs <= end.distanceMs ? start : end).result;
}
