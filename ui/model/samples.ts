import { translate } from "../i18n/translate";
import type { Message, Translate } from "./message";
import { normalizeTracks } from "./tracks";
import type {
  AssetKind,
  KivoClip,
  KivoProject,
  KivoTrack,
  MediaInfo,
  MediaItem,
  TrackKind,
} from "./types";

// Small documents and media for tests.

export const english: Translate = (key, values) => translate("en", key, values);

export const inEnglish = (message: Message | undefined) =>
  message && english(message.key, message.values);

export const sampleClip = (
  id: string,
  start_ms: number,
  duration_ms: number,
  fields: Partial<KivoClip> = {},
): KivoClip => ({ id, asset_id: "video", start_ms, duration_ms, in_ms: 0, ...fields });

/** A track whose id is its kind. */
export const sampleTrack = (
  kind: TrackKind,
  clips: KivoClip[] = [],
  fields: Partial<KivoTrack> = {},
): KivoTrack => ({
  id: kind,
  kind,
  name: kind,
  locked: false,
  muted: false,
  hidden: false,
  clips,
  ...fields,
});

/** The given tracks, completed by the empty ones, and one video asset of 10 s. */
export const sampleProject = (...tracks: KivoTrack[]): KivoProject => ({
  version: 1,
  project_id: "proj-1",
  name: "Sample",
  canvas_ratio: "16:9",
  fps: 30,
  created_at_ms: 1,
  updated_at_ms: 1,
  assets: [{ id: "video", path: "/media/video.mp4", added_at_ms: 1, duration_ms: 10_000 }],
  timeline: { tracks: normalizeTracks(tracks, english) },
});

export function sampleInfo(duration_ms: number, width = 1920, height = 1080): MediaInfo {
  const codec = { codec_type: "video", codec_name: "h264", codec: "h264" };
  return {
    path: "",
    format_name: null,
    format_long_name: null,
    duration_ms,
    bit_rate: null,
    size_bytes: null,
    video: { ...codec, width, height, fps: 30, sample_rate: null, channels: null },
    audio: null,
    streams_count: 1,
    is_image: false,
  };
}

export const sampleItem = (assetKind: AssetKind, fields: Partial<MediaItem> = {}): MediaItem => ({
  id: assetKind,
  path: `/media/${assetKind}`,
  addedAtMs: 1,
  assetKind,
  mediaInfo: sampleInfo(10_000),
  thumbPath: null,
  ...fields,
});

/** Each clip of a track as [start, duration]. */
export const spansOf = (project: KivoProject, trackId: string) =>
  project.timeline.tracks
    .find(({ id }) => id === trackId)
    ?.clips.map((clip) => [clip.start_ms, clip.duration_ms]);
