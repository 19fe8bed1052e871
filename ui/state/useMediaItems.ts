import { useCallback, useEffect, useMemo, useState } from "react";
import { describeMedia } from "../bridge/media";
import { mediaItemForAsset } from "../model/media";
import type { KivoAsset, MediaItem } from "../model/types";

/**
 * The project's media with their probe data and thumbnails. The list follows `assets` through
 * opening, undo and redo: an asset that has no item yet is probed, and an item whose asset is
 * gone is left out. Without a project it is simply what was imported.
 */
export function useMediaItems(assets: KivoAsset[] | undefined) {
  const [known, setKnown] = useState<MediaItem[]>([]);

  const addMediaItems = useCallback(
    (...items: MediaItem[]) => setKnown((before) => [...before, ...items]),
    [],
  );
  const removeMediaItem = useCallback(
    (id: string) => setKnown((before) => before.filter((item) => item.id !== id)),
    [],
  );
  const clearMediaItems = useCallback(() => setKnown([]), []);

  const { mediaItems, unprobed } = useMemo(() => {
    const byId = new Map(known.map((item) => [item.id, item]));
    return {
      mediaItems: assets?.flatMap(({ id }) => byId.get(id) ?? []) ?? known,
      unprobed: assets?.find(({ id }) => !byId.has(id)),
    };
  }, [assets, known]);

  // One at a time, so that a large project does not start a tool for each of its media at once.
  useEffect(() => {
    if (!unprobed) return;
    let wanted = true;
    void describeMedia(unprobed.path).then((facts) => {
      if (wanted) addMediaItems(mediaItemForAsset(unprobed, facts));
    });
    return () => {
      wanted = false;
    };
  }, [unprobed, addMediaItems]);

  return { mediaItems, addMediaItems, removeMediaItem, clearMediaItems };
}
