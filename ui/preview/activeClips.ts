import { mediaKindFromPath } from "../model/media";
import { clipAt, clipEndMs, findAsset } from "../model/project";
import type { KivoClip, KivoProject, KivoTrack } from "../model/types";

export interface ActiveClip {
  clip: KivoClip;
  track: KivoTrack;
  trackIndex: number;
  assetPath: string;
  /** Not under the playhead yet: loaded and held at its first frame, so that the cut has no gap. */
  cued: boolean;
}

type Pool = "video" | "image" | "audio";

function poolFor(track: KivoTrack, assetPath: string): Pool | undefined {
  if (track.kind === "music" || track.kind === "voice") return "audio";
  if (track.kind !== "video" && track.kind !== "pip") return undefined;
  return mediaKindFromPath(assetPath) === "image" ? "image" : "video";
}

function nextClip(track: KivoTrack, timeMs: number, untilMs: number) {
  const current = clipAt(track, timeMs);
  const adjoining = current && clipEndMs(current) <= untilMs && clipAt(track, clipEndMs(current));
  const next = adjoining || clipAt(track, untilMs);
  return next === current ? undefined : next;
}

/**
 * What each pool of slots should hold: the clips under the playhead in track order, and after
 * them, for the slots to spare, those that begin within `lookAheadMs`.
 */
export function collectActiveClips(project: KivoProject, timeMs: number, lookAheadMs: number) {
  const pools: Record<Pool, ActiveClip[]> = { video: [], image: [], audio: [] };
  const collect = (cued: boolean, pick: (track: KivoTrack) => KivoClip | undefined) =>
    project.timeline.tracks.forEach((track, trackIndex) => {
      const clip = track.hidden ? undefined : pick(track);
      const assetPath = clip && findAsset(project, clip.asset_id)?.path;
      if (!clip || !assetPath) return;
      const pool = poolFor(track, assetPath);
      if (pool) pools[pool].push({ clip, track, trackIndex, assetPath, cued });
    });
  collect(false, (track) => clipAt(track, timeMs));
  collect(true, (track) => nextClip(track, timeMs, timeMs + lookAheadMs));
  return pools;
}
