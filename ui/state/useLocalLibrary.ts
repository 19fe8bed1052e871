import { useEffect, useState } from "react";
import { pickFiles } from "../bridge/host";
import { localLibraryAdd, localLibraryLoad, localLibraryRemove } from "../bridge/library";
import { extractThumbnailOrNull } from "../bridge/media";
import { translateWithFallback } from "../i18n/translate";
import { errorToText } from "../model/errors";
import type { LocalLibraryItem, MediaItem } from "../model/types";
import type { Editor } from "./useEditor";
import { useStableCallback } from "./useStableCallback";

/** Thumbnails are made one at a time, so that a long library leaves the core free in between. */
async function toMediaItems(entries: LocalLibraryItem[]) {
  const items: MediaItem[] = [];
  for (const { id, path, kind, added_at_ms } of entries) {
    const assetKind = kind === "audio" || kind === "image" ? kind : "video";
    const thumbPath = await extractThumbnailOrNull(path, assetKind);
    const addedAtMs = added_at_ms || Date.now();
    items.push({ id, path, addedAtMs, assetKind, mediaInfo: null, thumbPath });
  }
  return items;
}

/** The media that the user keeps at hand across projects. */
export function useLocalLibrary({ showNotification, setErrorText }: Editor) {
  const [localLibraryItems, setLocalLibraryItems] = useState<MediaItem[]>([]);

  useEffect(() => {
    let wanted = true;
    localLibraryLoad()
      .then(toMediaItems)
      .then((stored) => {
        // The user may have imported more while the thumbnails were being made.
        if (wanted) setLocalLibraryItems((imported) => [...stored, ...imported]);
      })
      .catch((error) => console.error("Failed to load local library:", error));
    return () => {
      wanted = false;
    };
  }, []);

  const onImportToLocalLibrary = useStableCallback(async () => {
    setErrorText("");
    try {
      const paths = await pickFiles();
      if (paths.length === 0) return;
      const added = await toMediaItems(await localLibraryAdd(paths));
      setLocalLibraryItems((items) => [...items, ...added]);
      showNotification(translateWithFallback("notify.import.localAssets", { count: added.length }));
    } catch (error) {
      console.error("Failed to import to local library:", error);
      showNotification(
        translateWithFallback("notify.import.localAssetsFailed", { error: errorToText(error) }),
      );
    }
  });

  const onRemoveFromLocalLibrary = useStableCallback(async (id: string) => {
    try {
      await localLibraryRemove([id]);
      setLocalLibraryItems((items) => items.filter((item) => item.id !== id));
      showNotification(translateWithFallback("asset.delete.localDeleted"));
    } catch (error) {
      console.error("Failed to remove from local library:", error);
      showNotification(
        translateWithFallback("asset.delete.localFailed", { error: errorToText(error) }),
      );
    }
  });

  return { localLibraryItems, onImportToLocalLibrary, onRemoveFromLocalLibrary };
}
