import type { Message } from "./message";

/** The project document, as it is saved. Every edit builds a new one; none is changed in place. */
export interface KivoProject {
  version: number;
  project_id: string;
  name: string;
  canvas_ratio?: string | null;
  fps: number;
  created_at_ms: number;
  updated_at_ms: number;
  assets: KivoAsset[];
  timeline: Timeline;
}

export interface Timeline {
  /** In stacking order: a later track is drawn over an earlier one. */
  tracks: KivoTrack[];
}

export type TrackKind = "video" | "pip" | "text" | "music" | "voice" | "subtitle";
export type AssetKind = "video" | "audio" | "image" | "text";

export interface KivoTrack {
  id: string;
  kind: TrackKind;
  name: string;
  locked: boolean;
  muted: boolean;
  hidden: boolean;
  clips: KivoClip[];
}

export interface KivoClip {
  id: string;
  asset_id: string;
  start_ms: number;
  duration_ms: number;
  /** Where the clip starts in its source, in source time. */
  in_ms: number;
  content?: string;
  layout?: ClipLayout;
  subtitle_items?: SubtitleItem[];
  speed?: number;
  video_adjustments?: VideoAdjustments;
  audio_adjustments?: AudioAdjustments;
  source_audio_enabled?: boolean;
  detached_audio_asset_id?: string;
  detached_audio_clip_id?: string;
}

export interface KivoAsset {
  id: string;
  path: string;
  added_at_ms: number;
  duration_ms?: number;
  has_audio?: boolean;
}

export interface Rect {
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface Point {
  x: number;
  y: number;
}

export type TextAlign =
  "left" | "center" | "right" | "vertical-left" | "vertical-center" | "vertical-right";

/** A box in fractions of the canvas; text sizes are pixels of a frame 1920 wide. */
export interface ClipLayout extends Rect {
  /** Radians, clockwise about the centre. */
  rotation?: number;
  opacity?: number;
  scaleX?: number;
  scaleY?: number;
  fontSize?: number;
  lineHeight?: number;
  letterSpacing?: number;
  fontWeight?: "normal" | "bold";
  fontStyle?: "normal" | "italic";
  measuredTextWidthRef?: number;
  measuredTextHeightRef?: number;
  charXOffsetsRef?: number[][];
  charYOffsetsRef?: number[][];
  textAlign?: TextAlign;
  referenceHeight?: number;
  autoSize?: boolean;
  textColor?: string;
  backgroundColor?: string;
  /** Despite its name a transparency: 100 is invisible. */
  backgroundColorOpacity?: number;
  outlineColor?: string;
  outlineWidth?: number;
  fontFamily?: string;
  fontFile?: string;
}

/** A cue; its times are timeline times, not relative to its clip. */
export interface SubtitleItem {
  start_ms: number;
  end_ms: number;
  text: string;
}

export interface VideoAdjustments {
  brightness: number;
  contrast: number;
  highlights: number;
  exposure: number;
  shadows: number;
  sharpness: number;
  saturation: number;
  temperature: number;
  tint: number;
}

export interface AudioAdjustments {
  /** Seconds. */
  fadeIn: number;
  /** Seconds. */
  fadeOut: number;
  volume: number;
  speed: number;
  noiseReduction: string;
  equalizer: string;
  reverb: string;
}

interface MediaStreamInfo {
  codec_type: string | null;
  codec_name: string | null;
  codec: string | null;
  width: number | null;
  height: number | null;
  fps: number | null;
  sample_rate: number | null;
  channels: number | null;
}

export interface MediaInfo {
  path: string;
  format_name: string | null;
  format_long_name: string | null;
  duration_ms: number | null;
  bit_rate: number | null;
  size_bytes: number | null;
  video: MediaStreamInfo | null;
  audio: MediaStreamInfo | null;
  streams_count: number;
  is_image: boolean;
}

export interface MediaFileResult {
  path: string;
  media_info: MediaInfo;
}

/** A medium as the assets panel and the timeline see it. Never saved. */
export interface MediaItem {
  /** A project asset's id, a library item's id ("local-...") or the built-in text's id. */
  id: string;
  path: string;
  addedAtMs: number;
  assetKind: AssetKind;
  mediaInfo: MediaInfo | null;
  thumbPath: string | null;
  /** While its probe data and thumbnail are still to come. */
  isLoading?: boolean;
}

/** An entry of the works list: a project that was saved, opened or copied. */
export interface WorkItem {
  project_id: string;
  name: string;
  project_path: string;
  /** Empty when the work has no cover. */
  cover_path: string;
  duration_ms: number;
  canvas_ratio: string | null;
  created_at_ms: number;
  updated_at_ms: number;
  last_opened_at_ms: number;
  /** The project file was not there when the core last looked. */
  missing: boolean;
}

export interface LocalLibraryItem {
  id: string;
  path: string;
  kind: string | null;
  added_at_ms: number | null;
  missing: boolean | null;
}

export interface ImportedFontInfo {
  id: string;
  family: string;
  file: string;
}

/** A refused edit carries the project it was given, and a reason when the user should hear of it. */
export interface EditResult {
  project: KivoProject;
  committed: boolean;
  reason?: Message;
}

export interface SubtitleItemRef {
  clipId: string;
  index: number;
}

export interface TextFocusRequest {
  clipId: string;
  nonce: number;
}

interface DraggedClip {
  clipId: string;
  srcTrackId: string;
  srcStartMs: number;
  durationMs: number;
}

export type DragPayload = { type: "asset"; data: MediaItem } | { type: "clip"; data: DraggedClip };

interface ImageReplacementRequest {
  newImagePath: string;
  newMediaInfo: MediaInfo | null;
  newThumbPath: string | null;
}

export type ReplaceMode = "trim" | "fit-full" | "preview-short";

export interface VideoReplacementRequest {
  newVideoPath: string;
  newMediaInfo: MediaInfo;
  newThumbPath: string | null;
  reuseEffects: boolean;
  smartFit: boolean;
  selectionStartMs: number;
  selectionDurationMs: number;
  mode: ReplaceMode;
}

/** What the clip panels may change, and the value each change carries. */
export interface ClipProperties {
  video_adjustments: VideoAdjustments;
  audio_adjustments: AudioAdjustments;
  source_audio_enabled: boolean;
  speed_and_duration: { speed: number; duration_ms: number };
  replace_image: ImageReplacementRequest;
  replace_video: VideoReplacementRequest;
  /** Puts the reversed copy of a clip's video under the clip. */
  replace_asset: { newAsset: KivoAsset; mediaInfo: MediaInfo | null; thumbPath: string | null };
  detach_audio: { extracted: MediaFileResult };
}

export type UpdateClipProperty = <Key extends keyof ClipProperties>(
  clipId: string,
  key: Key,
  value: ClipProperties[Key],
) => void;

/** Applies an edit to the newest project; does nothing while none is open. */
export type UpdateProject = (edit: (project: KivoProject) => KivoProject) => void;
