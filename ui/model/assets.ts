import { getMediaItemDisplayName, isLibraryItem } from "./media";
import { allClips, changed } from "./project";
import type { Translate } from "./message";
import type { KivoProject, MediaItem } from "./types";

export function searchMedia(items: MediaItem[], searchText: string, t: Translate) {
  const wanted = searchText.trim().toLowerCase();
  return items.filter((item) => getMediaItemDisplayName(item, t).toLowerCase().includes(wanted));
}

/** A test of whether some clip plays a medium; a library medium is known by its path. */
export function usedOnTimeline(project: KivoProject | null): (item: MediaItem) => boolean {
  const usedIds = new Set(allClips(project).map((clip) => clip.asset_id));
  const usedPaths = new Set(
    project?.assets.filter((asset) => usedIds.has(asset.id)).map((asset) => asset.path),
  );
  return (item) => usedIds.has(item.id) || (isLibraryItem(item) && usedPaths.has(item.path));
}

export const withoutAsset = (project: KivoProject, assetId: string) =>
  changed(project, { assets: project.assets.filter((asset) => asset.id !== assetId) });
