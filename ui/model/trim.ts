import { MIN_CLIP_MS, STATIC_TEXT_ASSET_ID, UNKNOWN_DURATION_MS } from "./constants";
import { clamp } from "./math";
import { findMediaItemForAsset, isBuiltinSource, sourceKind } from "./media";
import {
  clipEndMs,
  clipSpeed,
  findAsset,
  findTrack,
  replaceTrack,
  sourceTimeMs,
  withTracks,
} from "./project";
import { isPlacementFree, lockedReason, packClips, sortedByStart } from "./tracks";
import type { EditResult, KivoClip, KivoProject, KivoTrack, MediaItem } from "./types";

export type TrimEdge = "left" | "right";

interface TrimSource {
  /** In source time. Without it the clip's end cannot move outwards. */
  assetDurationMs?: number;
  /** For a source without a time axis, whose in point stays 0. */
  preserveLeftInPoint?: boolean;
}

export interface EdgeMove extends TrimSource {
  edge: TrimEdge;
  /** In timeline time, positive to the right. */
  deltaMs: number;
  minClipMs?: number;
}

interface TrimRequest extends EdgeMove {
  project: KivoProject;
  clipId: string;
  trackId: string;
}

/** How much source a clip has to draw on. Images and texts last as long as they are wanted. */
export function trimSource(
  project: KivoProject,
  mediaItems: MediaItem[],
  { asset_id }: KivoClip,
): Required<TrimSource> {
  const item = findMediaItemForAsset(mediaItems, project, asset_id);
  if (isBuiltinSource(asset_id) || (item?.assetKind ?? sourceKind(project, asset_id)) === "image") {
    return { assetDurationMs: Number.MAX_SAFE_INTEGER, preserveLeftInPoint: true };
  }
  const knownMs = item?.mediaInfo?.duration_ms ?? findAsset(project, asset_id)?.duration_ms;
  return { assetDurationMs: knownMs ?? UNKNOWN_DURATION_MS, preserveLeftInPoint: false };
}

/** The clip with one edge moved as far as its source, its least length and time 0 allow. */
function moveEdge(clip: KivoClip, move: EdgeMove): KivoClip {
  const { edge, minClipMs = MIN_CLIP_MS, assetDurationMs = 0 } = move;
  const wantedMs = Math.round(move.deltaMs);
  const speed = clipSpeed(clip);
  // A change of speed can leave a clip below the minimum; a trim must not force it to grow.
  const spareMs = Math.max(0, clip.duration_ms - minClipMs);

  if (edge === "right") {
    const roomMs = Math.floor((assetDurationMs - clip.in_ms) / speed - clip.duration_ms);
    const deltaMs = clamp(wantedMs, -spareMs, Math.max(0, roomMs));
    return { ...clip, duration_ms: clip.duration_ms + deltaMs };
  }

  const timeless = move.preserveLeftInPoint || clip.asset_id === STATIC_TEXT_ASSET_ID;
  const roomMs = timeless ? Infinity : Math.floor(clip.in_ms / speed);
  const deltaMs = clamp(wantedMs, -Math.min(roomMs, clip.start_ms), spareMs);
  return {
    ...clip,
    start_ms: clip.start_ms + deltaMs,
    duration_ms: clip.duration_ms - deltaMs,
    in_ms: timeless ? 0 : Math.round(sourceTimeMs(clip, clip.start_ms + deltaMs)),
  };
}

export const edgeMs = (clip: KivoClip, edge: TrimEdge) =>
  edge === "left" ? clip.start_ms : clipEndMs(clip);

/** The wanted move, stopped at the neighbouring clip. On the main track neighbours make room. */
function stopAtNeighbour(track: KivoTrack, clip: KivoClip, { edge, deltaMs }: EdgeMove): number {
  if (track.kind === "video") return deltaMs;
  const clips = sortedByStart(track.clips);
  const neighbour = clips[clips.findIndex(({ id }) => id === clip.id) + (edge === "left" ? -1 : 1)];
  if (!neighbour) return deltaMs;
  return edge === "left"
    ? Math.max(deltaMs, Math.min(0, clipEndMs(neighbour) - clip.start_ms))
    : Math.min(deltaMs, Math.max(0, neighbour.start_ms - clipEndMs(clip)));
}

/** The clip as a running trim shows it, and the move for which `trimClip` gives that clip. */
export function previewTrim(track: KivoTrack, clip: KivoClip, move: EdgeMove) {
  const trimmed = moveEdge(clip, { ...move, deltaMs: stopAtNeighbour(track, clip, move) });
  return { trimmed, deltaMs: edgeMs(trimmed, move.edge) - edgeMs(clip, move.edge) };
}

/** Moves one edge of a clip. On the main video track the later clips close up or make room. */
export function trimClip({ project, clipId, trackId, ...move }: TrimRequest): EditResult {
  const refused = { project, committed: false };
  const track = findTrack(project, trackId);
  if (track?.locked) return { ...refused, reason: lockedReason(track) };
  const clip = track?.clips.find(({ id }) => id === clipId);
  if (!track || !clip) return refused;

  const trimmed = moveEdge(clip, move);
  if (trimmed.duration_ms === clip.duration_ms) return refused;
  const isMain = track.kind === "video";
  if (!isMain && !isPlacementFree(track.clips, clipId, trimmed.start_ms, trimmed.duration_ms)) {
    return refused;
  }

  const clips = track.clips.map((other) => (other === clip ? trimmed : other));
  const edited = { ...track, clips: isMain ? packClips(clips) : clips };
  return {
    project: withTracks(project, replaceTrack(project.timeline.tracks, edited)),
    committed: true,
  };
}
