import { useState } from "react";
import { pickFile } from "../bridge/host";
import { extractThumbnailOrNull, probeMedia } from "../bridge/media";
import { translateWithFallback as t } from "../i18n/translate";
import { errorToText } from "../model/errors";
import { MEDIA_EXTENSIONS } from "../model/media";
import type { VideoReplacementRequest } from "../model/types";
import type { ClipContext } from "./clipMedia";

/** A video that has been chosen for a clip and waits for the user's confirmation. */
export interface PendingVideoReplacement extends Pick<
  VideoReplacementRequest,
  "newVideoPath" | "newMediaInfo" | "newThumbPath"
> {
  clipId: string;
  oldClipDurationMs: number;
}

export function useVideoReplacement({ clip, onUpdateClipProperty, showNotification }: ClipContext) {
  const [pending, setPending] = useState<PendingVideoReplacement | null>(null);

  async function choose() {
    try {
      const path = await pickFile({
        name: t("editor.file.video"),
        extensions: MEDIA_EXTENSIONS.video,
      });
      if (!path) return;
      const info = await probeMedia(path);
      if (info.is_image || !info.video || !info.duration_ms) {
        return showNotification(t("editor.notify.selectValidVideo"));
      }
      setPending({
        clipId: clip.id,
        oldClipDurationMs: clip.duration_ms,
        newVideoPath: path,
        newMediaInfo: info,
        newThumbPath: await extractThumbnailOrNull(path, "video"),
      });
    } catch (error) {
      showNotification(t("editor.notify.replaceVideoFailed", { error: errorToText(error) }));
    }
  }

  function confirm(request: VideoReplacementRequest) {
    if (!pending) return;
    onUpdateClipProperty(pending.clipId, "replace_video", request);
    setPending(null);
    showNotification(t("editor.notify.replaceVideoDone"));
  }

  return { pending, choose, confirm, cancel: () => setPending(null) };
}
