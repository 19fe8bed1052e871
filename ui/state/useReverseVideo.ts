import { useState } from "react";
import { extractThumbnailOrNull, reverseVideo } from "../bridge/media";
import { createAsset } from "../model/media";
import { findAsset } from "../model/project";
import type { ClipContext } from "./clipMedia";

/** Puts a reversed copy of a clip's video under the clip. */
export function useReverseVideo(context: ClipContext, onFailed: (error: unknown) => void) {
  const { project, clip, onUpdateClipProperty } = context;
  const [reversing, setReversing] = useState(false);

  async function reverse() {
    const inputPath = findAsset(project, clip.asset_id)?.path;
    if (!inputPath) return console.error("No video to reverse for clip", clip.id);
    setReversing(true);
    try {
      const { path, media_info: mediaInfo } = await reverseVideo(inputPath);
      const thumbPath = await extractThumbnailOrNull(path, "video");
      const newAsset = createAsset(`asset_reversed_${Date.now()}`, path, mediaInfo);
      onUpdateClipProperty(clip.id, "replace_asset", { newAsset, mediaInfo, thumbPath });
    } catch (error) {
      console.error("Failed to reverse video:", error);
      onFailed(error);
    } finally {
      setReversing(false);
    }
  }

  return { reversing, reverse };
}
