import { type MediaFacts, mediaKindFromInfo } from "../model/media";
import type { AssetKind, MediaFileResult, MediaInfo } from "../model/types";
import { invoke } from "./host";

export const probeMedia = (path: string) => invoke<MediaInfo>("probe_media", { path });

const extractThumbnail = (inputPath: string) =>
  invoke<string>("ffmpeg_extract_thumbnail", { inputPath });

export const extractAudio = (inputPath: string, outputDir: string) =>
  invoke<MediaFileResult>("ffmpeg_extract_audio", { inputPath, outputDir });

export const reverseVideo = (inputPath: string) =>
  invoke<MediaFileResult>("ffmpeg_reverse_video", { inputPath });

/** For a page that comes in while a reversal that it did not start runs. */
export const reversalRunning = () => invoke<boolean>("reversal_running");

/** A medium without a thumbnail is still usable, so a failure is only logged. */
export async function extractThumbnailOrNull(path: string, kind: AssetKind) {
  if (kind !== "video" && kind !== "image") return null;
  try {
    return await extractThumbnail(path);
  } catch (error) {
    console.warn("Failed to generate thumbnail for", path, error);
    return null;
  }
}

/** What can be learnt about a file. One that cannot be probed passes as a video without facts. */
export async function describeMedia(path: string): Promise<MediaFacts> {
  const mediaInfo = await probeMedia(path).catch(() => null);
  const assetKind = mediaKindFromInfo(mediaInfo);
  const thumbPath = mediaInfo && (await extractThumbnailOrNull(path, assetKind));
  return { assetKind, mediaInfo, thumbPath };
}

/** The payload of the preview copy's events. */
export interface PreviewCopyEvent {
  input_path: string;
  /** From 0 to 1. */
  percent: number;
  path: string | null;
  error: string | null;
}

/** Answers the path of a copy that the web view can show; only the preview reads it. */
export const makePreviewCopy = (inputPath: string) =>
  invoke<string>("ffmpeg_make_preview_copy", { inputPath });
