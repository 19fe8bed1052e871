import { MIN_CLIP_MS } from "./constants";
import { ratioValueToNumber, refitLayoutForRatio } from "./layout";
import {
  changed,
  clipEndMs,
  mapClips,
  projectFps,
  projectRatio,
  randomSuffix,
  sourceTimeMs,
  withTracks,
} from "./project";
import { snapToFrame } from "./timecode";
import type { Translate } from "./message";
import { lockedReason, normalizeTracks, withClips } from "./tracks";
import type { EditResult, KivoClip, KivoProject, KivoTrack } from "./types";

function splitClip(clip: KivoClip, atMs: number): KivoClip[] {
  const offsetMs = atMs - clip.start_ms;
  const right = {
    ...clip,
    id: `clip-${Date.now()}-${randomSuffix(5)}-${randomSuffix(3)}`,
    start_ms: atMs,
    duration_ms: clip.duration_ms - offsetMs,
    in_ms: Math.round(sourceTimeMs(clip, atMs)),
  };
  return [{ ...clip, duration_ms: offsetMs }, right];
}

/** Splits the selected clips, or with no selection the clip of every visible track. */
export function splitAtPlayhead(
  project: KivoProject,
  playheadMs: number,
  selectedIds: string[],
  t: Translate,
) {
  const fps = projectFps(project);
  const atMs = snapToFrame(playheadMs, fps);
  const minPieceMs = Math.max(MIN_CLIP_MS, 1000 / fps);
  const leavesTwoPieces = (clip: KivoClip) =>
    atMs - clip.start_ms >= minPieceMs && clipEndMs(clip) - atMs >= minPieceMs;

  const targetsOf = (track: KivoTrack) => {
    const candidates = track.locked ? [] : track.clips.filter(leavesTwoPieces);
    if (selectedIds.length > 0) return candidates.filter(({ id }) => selectedIds.includes(id));
    return track.hidden ? [] : candidates.slice(0, 1);
  };
  const targets = new Set(project.timeline.tracks.flatMap(targetsOf));
  if (targets.size === 0) return project;

  const tracks = project.timeline.tracks.map((track) => {
    const clips = track.clips.flatMap((clip) => (targets.has(clip) ? splitClip(clip, atMs) : clip));
    return clips.length === track.clips.length ? track : { ...track, clips };
  });
  return withTracks(project, normalizeTracks(tracks, t));
}

/** Deletes all of the clips or, when one lies on a locked track, none. */
export function deleteClips(project: KivoProject, clipIds: string[], t: Translate): EditResult {
  const ids = new Set(clipIds);
  const isKept = (clip: KivoClip) => !ids.has(clip.id);
  const affected = project.timeline.tracks.filter((track) => !track.clips.every(isKept));
  const locked = affected.find((track) => track.locked);
  if (locked) return { project, committed: false, reason: lockedReason(locked) };
  if (affected.length === 0) return { project, committed: false };

  const tracks = project.timeline.tracks.map((track) =>
    affected.includes(track) ? withClips(track, track.clips.filter(isKept)) : track,
  );
  return { project: withTracks(project, normalizeTracks(tracks, t)), committed: true };
}

export type TrackFlag = "locked" | "muted" | "hidden";

export const toggleTrackFlag = (project: KivoProject, trackId: string, flag: TrackFlag) =>
  withTracks(
    project,
    project.timeline.tracks.map((track) =>
      track.id === trackId ? { ...track, [flag]: !track[flag] } : track,
    ),
  );

/** Sets the canvas ratio and refits the pictures, so that none is distorted. */
export function changeCanvasRatio(project: KivoProject, ratio: string): KivoProject {
  if (ratio === projectRatio(project)) return project;
  const from = ratioValueToNumber(projectRatio(project));
  const to = ratioValueToNumber(ratio);
  const refitted = mapClips(project, (clip, { kind }) =>
    clip.layout && (kind === "video" || kind === "pip")
      ? { ...clip, layout: refitLayoutForRatio(clip.layout, from, to) }
      : clip,
  );
  return changed(refitted, { canvas_ratio: ratio });
}
