import { probeMedia } from "../bridge/media";
import { useI18n } from "../i18n/I18nProvider";
import { createAsset, findAssetByPath, isLibraryItem, mediaItemForAsset } from "../model/media";
import { clipAssetKind, dropMedium, moveClip } from "../model/moveClip";
import { randomSuffix, withAssets } from "../model/project";
import type { DragPayload, MediaItem } from "../model/types";
import { attemptEdit, type Editor } from "./useEditor";
import { useStableCallback } from "./useStableCallback";

/** What happens when a dragged medium or clip is let go over a track. */
export function useDrop(editor: Editor) {
  const { t } = useI18n();

  /** A library medium becomes a project asset first, unless the project has its file already. */
  async function dropLibraryItem(libraryItem: MediaItem, dstTrackId: string, dropMs: number) {
    const { path } = libraryItem;
    const mediaInfo = await probeMedia(path);
    attemptEdit(editor, (project) => {
      const existing = findAssetByPath(project, path);
      const asset =
        existing ?? createAsset(`asset-${Date.now()}-${randomSuffix(5)}`, path, mediaInfo);
      const item = mediaItemForAsset(asset, { ...libraryItem, mediaInfo });
      if (!existing) editor.addMediaItems(item);
      const withAsset = existing ? project : withAssets(project, asset);
      return dropMedium(withAsset, { item, dstTrackId, dropMs, t });
    });
  }

  return useStableCallback(({ type, data }: DragPayload, dstTrackId: string, dropMs: number) => {
    if (type === "clip") {
      const { clipId } = data;
      attemptEdit(editor, (project) => {
        const existingClipAssetKind = clipAssetKind(project, editor.mediaItems, clipId);
        return moveClip(project, { clipId, dstTrackId, dropMs, existingClipAssetKind, t });
      });
    } else if (isLibraryItem(data)) {
      dropLibraryItem(data, dstTrackId, dropMs).catch((error: unknown) => {
        console.error("Failed to convert local asset:", error);
        editor.showNotification(t("notify.asset.convertFailed"));
      });
    } else {
      attemptEdit(editor, (project) => dropMedium(project, { item: data, dstTrackId, dropMs, t }));
    }
  });
}
