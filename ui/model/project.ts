import { DEFAULT_CANVAS_RATIO, DEFAULT_FPS } from "./constants";
import type { KivoAsset, KivoClip, KivoProject, KivoTrack, TrackKind } from "./types";

export const projectFps = (project: KivoProject | null) => project?.fps || DEFAULT_FPS;

/** The shortest that a clip can be: from one frame to the next. */
export const oneFrameMs = (project: KivoProject) => Math.round(1000 / projectFps(project));

export const projectRatio = (project: KivoProject | null) =>
  project?.canvas_ratio || DEFAULT_CANVAS_RATIO;

export const clipEndMs = (clip: KivoClip) => clip.start_ms + clip.duration_ms;

export const clipSpeed = (clip: KivoClip) => clip.speed || 1;

/**
 * The time of the clip's source that shows at a time of the timeline, in milliseconds. The export
 * reckons alike: tests/documents/clip-rules.json holds both sides to it.
 */
export const sourceTimeMs = (clip: KivoClip, timelineMs: number) =>
  clip.in_ms + (timelineMs - clip.start_ms) * clipSpeed(clip);

/** The clip of a track at a time; a clip does not cover its own end. */
export const clipAt = (track: KivoTrack, timeMs: number) =>
  track.clips.find((clip) => clip.start_ms <= timeMs && timeMs < clipEndMs(clip));

export function calculateTotalMs(project: KivoProject | null): number {
  let totalMs = 0;
  for (const track of project?.timeline.tracks ?? []) {
    for (const clip of track.clips) totalMs = Math.max(totalMs, clipEndMs(clip));
  }
  return totalMs;
}

export const findAsset = (project: KivoProject | null, assetId: string) =>
  project?.assets.find((asset) => asset.id === assetId);

export const findTrack = (project: KivoProject | null, trackId: string) =>
  project?.timeline.tracks.find((track) => track.id === trackId);

export function findClip(
  project: KivoProject | null,
  clipId: string,
): { clip: KivoClip; track: KivoTrack } | undefined {
  for (const track of project?.timeline.tracks ?? []) {
    const clip = track.clips.find(({ id }) => id === clipId);
    if (clip) return { clip, track };
  }
  return undefined;
}

export const allClips = (project: KivoProject | null) =>
  project?.timeline.tracks.flatMap((track) => track.clips) ?? [];

/** The project with some fields replaced and its time of change renewed. */
export const changed = (project: KivoProject, fields: Partial<KivoProject> = {}): KivoProject => ({
  ...project,
  ...fields,
  updated_at_ms: Date.now(),
});

export const withTracks = (project: KivoProject, tracks: KivoTrack[]) =>
  changed(project, { timeline: { ...project.timeline, tracks } });

export const withAssets = (project: KivoProject, ...assets: KivoAsset[]) =>
  changed(project, { assets: [...project.assets, ...assets] });

export const replaceTrack = (tracks: KivoTrack[], track: KivoTrack) =>
  tracks.map((other) => (other.id === track.id ? track : other));

/**
 * Passes every clip through `edit`, which returns the clip itself to leave it alone. Untouched
 * tracks keep their identity, and so does the project when no clip changed.
 */
export function mapClips(
  project: KivoProject,
  edit: (clip: KivoClip, track: KivoTrack) => KivoClip,
): KivoProject {
  const before = project.timeline.tracks;
  const tracks = before.map((track) => {
    const clips = track.clips.map((clip) => edit(clip, track));
    return clips.every((clip, i) => clip === track.clips[i]) ? track : { ...track, clips };
  });
  return tracks.every((track, i) => track === before[i]) ? project : withTracks(project, tracks);
}

/** Edits one clip, provided that it lies on a track of one of `kinds` (any kind when absent). */
export const updateClip = (
  project: KivoProject,
  clipId: string,
  edit: (clip: KivoClip, track: KivoTrack) => KivoClip,
  kinds?: readonly TrackKind[],
) =>
  mapClips(project, (clip, track) =>
    clip.id === clipId && (kinds?.includes(track.kind) ?? true) ? edit(clip, track) : clip,
  );

/** The text that tells whether two projects differ. */
export const serializeProject = (project: KivoProject | null) =>
  project ? JSON.stringify(project) : null;

/** The text of a project file. */
export const projectFileText = (project: KivoProject) => JSON.stringify(project, null, 2);

/** Random base-36 characters that keep ids made in one millisecond apart. */
export const randomSuffix = (length: number) =>
  Math.random()
    .toString(36)
    .slice(2, 2 + length);
