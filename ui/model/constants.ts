import type { AudioAdjustments, ClipLayout, VideoAdjustments } from "./types";

export const STATIC_TEXT_ASSET_ID = "builtin:text:static-subtitle";
export const SUBTITLE_LINE_ASSET_ID = "builtin:subtitle:srt";
export const SUBTITLE_GROUP_ASSET_ID = "builtin:subtitle:srt-group";

export const DEFAULT_FPS = 30;
export const DEFAULT_CANVAS_RATIO = "16:9";
export const DEFAULT_STILL_DURATION_MS = 3000;
/** Stands in for the length of a medium that could not be probed. */
export const UNKNOWN_DURATION_MS = 5000;
export const MIN_CLIP_MS = 200;

/** Text sizes are pixels of a frame this wide. */
export const REFERENCE_WIDTH = 1920;
export const DEFAULT_FONT_FAMILY = "Microsoft YaHei";
export const DEFAULT_FONT_FILE = "C:\\Windows\\Fonts\\msyh.ttc";

export const FALLBACK_TEXT_BOX: ClipLayout = {
  x: 0.3,
  y: 0.4,
  w: 0.4,
  h: 0.2,
  rotation: 0,
  opacity: 1,
};

export const DEFAULT_VIDEO_ADJUSTMENTS: VideoAdjustments = {
  brightness: 100,
  contrast: 50,
  highlights: 100,
  exposure: 100,
  shadows: 0,
  sharpness: 100,
  saturation: 100,
  temperature: 100,
  tint: 100,
};

export const DEFAULT_AUDIO_ADJUSTMENTS: AudioAdjustments = {
  fadeIn: 0,
  fadeOut: 0,
  volume: 100,
  speed: 1,
  noiseReduction: "none",
  equalizer: "original",
  reverb: "original",
};
