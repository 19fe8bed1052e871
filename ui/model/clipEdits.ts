import { centredLayout } from "./layout";
import { clipEndMs, findClip, oneFrameMs, replaceTrack, updateClip, withTracks } from "./project";
import { isPlacementFree, withClips } from "./tracks";
import type {
  ClipLayout,
  ClipProperties,
  EditResult,
  KivoClip,
  KivoProject,
  KivoTrack,
} from "./types";

const LAYOUT_TRACK_KINDS = ["video", "pip", "text", "subtitle"] as const;

export const setClipFields = (project: KivoProject, clipId: string, fields: Partial<KivoClip>) =>
  updateClip(project, clipId, (clip) => ({ ...clip, ...fields }));

export const setClipContent = (project: KivoProject, clipId: string, content: string) =>
  updateClip(project, clipId, (clip) => ({ ...clip, content }), ["text", "subtitle"]);

export function setSubtitleText(project: KivoProject, clipId: string, index: number, text: string) {
  const edit = (clip: KivoClip) => {
    if (!clip.subtitle_items?.[index]) return clip;
    const items = clip.subtitle_items.map((item, i) => (i === index ? { ...item, text } : item));
    return { ...clip, subtitle_items: items };
  };
  return updateClip(project, clipId, edit, ["subtitle"]);
}

export const setClipLayout = (project: KivoProject, clipId: string, layout: ClipLayout) =>
  updateClip(project, clipId, (clip) => ({ ...clip, layout }), LAYOUT_TRACK_KINDS);

export function patchClipLayout(project: KivoProject, clipId: string, patch: Partial<ClipLayout>) {
  const edit = (clip: KivoClip, track: KivoTrack) => {
    const size = track.kind === "pip" ? 0.5 : 1;
    return { ...clip, layout: { ...(clip.layout ?? centredLayout(size, size)), ...patch } };
  };
  return updateClip(project, clipId, edit, LAYOUT_TRACK_KINDS);
}

/** Swaps in a clip whose length may have changed; the main video track is packed again. */
export function withResizedClip(project: KivoProject, track: KivoTrack, clip: KivoClip) {
  const duration_ms = Math.max(oneFrameMs(project), Math.round(clip.duration_ms));
  const resized = { ...clip, duration_ms };
  const clips = track.clips.map((other) => (other.id === clip.id ? resized : other));
  return withTracks(project, replaceTrack(project.timeline.tracks, withClips(track, clips)));
}

/** The longest a clip can be without running into the next; the main video track makes room. */
export function roomForClip(track: KivoTrack, clip: KivoClip): number {
  if (track.kind === "video") return Infinity;
  const later = track.clips.filter((other) => clipEndMs(other) > clipEndMs(clip));
  return Math.min(...later.map((other) => other.start_ms - clip.start_ms));
}

export function setSpeedAndDuration(
  project: KivoProject,
  clipId: string,
  { speed, duration_ms }: ClipProperties["speed_and_duration"],
): EditResult {
  const found = findClip(project, clipId);
  if (!found) return { project, committed: false };
  const { clip, track } = found;
  if (track.kind !== "video" && !isPlacementFree(track.clips, clipId, clip.start_ms, duration_ms)) {
    return { project, committed: false, reason: { key: "track.reason.occupied" } };
  }
  const resized = withResizedClip(project, track, { ...clip, speed, duration_ms });
  return { project: resized, committed: true };
}
