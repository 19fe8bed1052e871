import { mediaKindFromPath } from "../model/media";
import { clipAt, clipEndMs, findAsset } from "../model/project";
import type { AssetKind, KivoClip, KivoProject, KivoTrack } from "../model/types";
import { previewSources } from "./previewSources";

export interface ActiveClip {
  clip: KivoClip;
  track: KivoTrack;
  trackIndex: number;
  /** The file that the page loads: the source, or its preview copy. */
  assetPath: string;
  sourcePath: string;
  /** Not under the playhead yet: loaded and held at its first frame, so that the cut has no gap. */
  cued: boolean;
}

type Pool = "video" | "image" | "audio";

/** How the page tries a clip's file: a video track's file, or one of unknown kind, as a video. */
export const previewKind = ({ sourcePath, track }: ActiveClip): AssetKind => {
  const kind = mediaKindFromPath(sourcePath);
  return kind === "audio" || track.kind === "video" || track.kind === "pip" ? kind : "video";
};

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
      const sourcePath = clip && findAsset(project, clip.asset_id)?.path;
      if (!clip || !sourcePath) return;
      const pool = poolFor(track, sourcePath);
      const assetPath = previewSources.sourceOf(sourcePath);
      if (pool) pools[pool].push({ clip, track, trackIndex, assetPath, sourcePath, cued });
    });
  collect(false, (track) => clipAt(track, timeMs));
  collect(true, (track) => nextClip(track, timeMs, timeMs + lookAheadMs));
  return pools;
}
