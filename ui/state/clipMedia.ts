import { pickFile } from "../bridge/host";
import { extractAudio, extractThumbnailOrNull, probeMedia } from "../bridge/media";
import { translateWithFallback as t } from "../i18n/translate";
import { mediaAudioDirForProject } from "../model/detachedAudio";
import { errorToText } from "../model/errors";
import { MEDIA_EXTENSIONS } from "../model/media";
import { findAsset } from "../model/project";
import type { KivoClip, KivoProject, UpdateClipProperty } from "../model/types";

/** What an operation on a clip's medium works with. It keeps to this clip, whatever is selected. */
export interface ClipContext {
  project: KivoProject;
  clip: KivoClip;
  onUpdateClipProperty: UpdateClipProperty;
  showNotification: (text: string) => void;
}

export async function replaceImage({ clip, onUpdateClipProperty }: ClipContext) {
  try {
    const path = await pickFile({
      name: t("editor.file.image"),
      extensions: MEDIA_EXTENSIONS.image,
    });
    if (!path) return;
    const info = await probeMedia(path);
    if (!info.is_image) return;
    onUpdateClipProperty(clip.id, "replace_image", {
      newImagePath: path,
      newMediaInfo: info,
      newThumbPath: await extractThumbnailOrNull(path, "image"),
    });
  } catch (error) {
    console.error("Failed to replace image:", error);
  }
}

export async function detachAudio(context: ClipContext, projectPath: string | null) {
  const { project, clip, onUpdateClipProperty, showNotification } = context;
  const asset = findAsset(project, clip.asset_id);
  if (!asset) return showNotification(t("editor.notify.videoAssetMissing"));
  if (asset.has_audio === false) return showNotification(t("editor.notify.noDetachableAudio"));
  if (!projectPath) return showNotification(t("editor.notify.saveProjectFirst"));
  try {
    const extracted = await extractAudio(asset.path, mediaAudioDirForProject(projectPath));
    onUpdateClipProperty(clip.id, "detach_audio", { extracted });
    showNotification(t("editor.notify.audioDetached"));
  } catch (error) {
    showNotification(t("editor.notify.detachAudioFailed", { error: errorToText(error) }));
  }
}

/** The clip that a detach made stays on its track. */
export function restoreAudio({ clip, onUpdateClipProperty, showNotification }: ClipContext) {
  onUpdateClipProperty(clip.id, "source_audio_enabled", true);
  showNotification(t("editor.notify.restoreSourceAudio"));
}
