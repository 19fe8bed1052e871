import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { describeMedia } from "../bridge/media";
import { loadingMediaItem, mediaItemForAsset } from "../model/media";
import type { KivoAsset, MediaItem } from "../model/types";
import { afterItIsShown } from "./afterItIsShown";

/** Enough to keep the core busy, few enough that a large project does not start a tool per file. */
const DESCRIBED_AT_ONCE = 3;

/** An item describes the asset of its id only as long as the asset keeps its path. */
const keyOf = ({ id, path }: { id: string; path: string }) => `${id}\n${path}`;

/**
 * The project's media with their probe data and thumbnails. The list follows `assets` through
 * opening, undo and redo: an asset that has no item yet shows as loading until it is described,
 * and an item whose asset is gone is left out. Without a project it is simply what was imported.
 */
export function useMediaItems(assets: KivoAsset[] | undefined) {
  const [known, setKnown] = useState<MediaItem[]>([]);
  /** The assets being described, which outlive the project that asked for them. */
  const describing = useRef(new Set<string>());

  const addMediaItems = useCallback(
    (...items: MediaItem[]) => setKnown((before) => [...before, ...items]),
    [],
  );
  const removeMediaItem = useCallback(
    (id: string) => setKnown((before) => before.filter((item) => item.id !== id)),
    [],
  );
  const clearMediaItems = useCallback(() => setKnown([]), []);

  const { mediaItems, waiting } = useMemo(() => {
    const byKey = new Map(known.map((item) => [keyOf(item), item]));
    const waiting = assets?.filter((asset) => !byKey.has(keyOf(asset))) ?? [];
    return {
      mediaItems:
        assets?.map((asset) => byKey.get(keyOf(asset)) ?? loadingMediaItem(asset)) ?? known,
      waiting,
    };
  }, [assets, known]);

  // The opened project is drawn first; then a few media at a time are described, in asset order.
  useEffect(() => {
    const room = Math.max(0, DESCRIBED_AT_ONCE - describing.current.size);
    const starting = waiting
      .filter((asset) => !describing.current.has(keyOf(asset)))
      .slice(0, room);
    if (starting.length === 0) return;
    for (const asset of starting) describing.current.add(keyOf(asset));
    void afterItIsShown().then(() => {
      for (const asset of starting) {
        void describeMedia(asset.path).then((facts) => {
          describing.current.delete(keyOf(asset));
          addMediaItems(mediaItemForAsset(asset, facts));
        });
      }
    });
  }, [waiting, addMediaItems]);

  return { mediaItems, addMediaItems, removeMediaItem, clearMediaItems };
}
