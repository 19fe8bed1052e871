import { roomForClip, setClipFields, withResizedClip } from "./clipEdits";
import { DEFAULT_AUDIO_ADJUSTMENTS } from "./constants";
import { clamp } from "./math";
import { layoutForPicture } from "./moveClip";
import {
  clipEndMs,
  findAsset,
  findClip,
  randomSuffix,
  sourceTimeMs,
  updateClip,
  withAssets,
  withTracks,
} from "./project";
import type { Translate } from "./message";
import { placeOnEmptyTrack } from "./tracks";
import type { KivoAsset, KivoClip, KivoProject, VideoReplacementRequest } from "./types";

// Each edit here adds `asset` to the project and puts it to use for one clip.

/** The speeds at which the web view can play a video. */
const MIN_FIT_SPEED = 0.0625;
const MAX_FIT_SPEED = 16;

export const replaceImage = (project: KivoProject, clipId: string, asset: KivoAsset) =>
  setClipFields(withAssets(project, asset), clipId, { asset_id: asset.id });

function replacementTiming(clip: KivoClip, sourceMs: number, request: VideoReplacementRequest) {
  switch (request.mode) {
    case "trim":
      return {
        in_ms: Math.round(request.selectionStartMs),
        duration_ms: clip.duration_ms,
        speed: 1,
      };
    case "preview-short":
      return { in_ms: 0, duration_ms: sourceMs, speed: 1 };
    case "fit-full": {
      const speed = clamp(sourceMs / Math.max(1, clip.duration_ms), MIN_FIT_SPEED, MAX_FIT_SPEED);
      return { in_ms: 0, duration_ms: Math.round(sourceMs / speed), speed };
    }
  }
}

export function replaceVideo(
  project: KivoProject,
  clipId: string,
  asset: KivoAsset,
  request: VideoReplacementRequest,
): KivoProject {
  const extended = withAssets(project, asset);
  const found = findClip(project, clipId);
  if (!found) return extended;
  const { clip, track } = found;
  const kept = request.reuseEffects
    ? clip
    : {
        id: clip.id,
        start_ms: clip.start_ms,
        layout: layoutForPicture(project, track, request.newMediaInfo),
        source_audio_enabled: true,
      };
  const timing = replacementTiming(clip, asset.duration_ms ?? 0, request);
  const duration_ms = Math.min(timing.duration_ms, roomForClip(track, clip));
  return withResizedClip(extended, track, { ...kept, asset_id: asset.id, ...timing, duration_ms });
}

/** The clip goes on showing the same stretch of its video, now backwards. */
export const reverseClip = (project: KivoProject, clipId: string, asset: KivoAsset) =>
  updateClip(withAssets(project, asset), clipId, (clip) => {
    const sourceMs = findAsset(project, clip.asset_id)?.duration_ms ?? asset.duration_ms ?? 0;
    const outMs = sourceTimeMs(clip, clipEndMs(clip));
    return { ...clip, asset_id: asset.id, in_ms: Math.max(0, Math.round(sourceMs - outMs)) };
  });

/** Silences a video clip and lays its sound, `asset`, on a music track in step with it. */
export function detachAudio(
  project: KivoProject,
  clipId: string,
  asset: KivoAsset,
  t: Translate,
): KivoProject {
  const source = findClip(project, clipId)?.clip;
  if (!source) return project;
  const sound: KivoClip = {
    id: `clip-detached-audio-${Date.now()}-${randomSuffix(5)}`,
    asset_id: asset.id,
    start_ms: source.start_ms,
    duration_ms: source.duration_ms,
    in_ms: source.in_ms,
    speed: source.speed,
    audio_adjustments: DEFAULT_AUDIO_ADJUSTMENTS,
  };
  const silenced = setClipFields(withAssets(project, asset), clipId, {
    source_audio_enabled: false,
    detached_audio_asset_id: asset.id,
    detached_audio_clip_id: sound.id,
  });
  return withTracks(silenced, placeOnEmptyTrack(silenced.timeline.tracks, "music", sound, t));
}
