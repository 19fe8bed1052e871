import type { Translate } from "./message";
import {
  DEFAULT_STILL_DURATION_MS,
  STATIC_TEXT_ASSET_ID,
  SUBTITLE_GROUP_ASSET_ID,
  SUBTITLE_LINE_ASSET_ID,
  UNKNOWN_DURATION_MS,
} from "./constants";
import { findAsset } from "./project";
import type { AssetKind, KivoAsset, KivoProject, MediaInfo, MediaItem } from "./types";

/** The one table of media file extensions. */
export const MEDIA_EXTENSIONS = {
  image: ["png", "jpg", "jpeg", "bmp", "gif", "webp", "tiff"],
  audio: ["mp3", "wav", "aac", "m4a", "flac", "ogg", "opus"],
  video: ["mp4", "mov", "mkv", "avi", "webm", "m4v", "flv"],
} satisfies Record<string, string[]>;

/** A file of any extension that the table does not know counts as a video. */
export function mediaKindFromPath(path: string): AssetKind {
  const extension = path.slice(path.lastIndexOf(".") + 1).toLowerCase();
  if (MEDIA_EXTENSIONS.image.includes(extension)) return "image";
  return MEDIA_EXTENSIONS.audio.includes(extension) ? "audio" : "video";
}

export function mediaKindFromInfo(info: MediaInfo | null): AssetKind {
  if (info?.is_image) return "image";
  return info?.audio && !info.video ? "audio" : "video";
}

/** The three built-in text sources, which have no asset. */
export const isBuiltinSource = (assetId: string) =>
  [STATIC_TEXT_ASSET_ID, SUBTITLE_LINE_ASSET_ID, SUBTITLE_GROUP_ASSET_ID].includes(assetId);

export const isLibraryItem = (item: MediaItem) => item.id.startsWith("local-");

/** The kind of a clip's source as far as the document alone tells. */
export const sourceKind = (project: KivoProject | null, assetId: string): AssetKind =>
  isBuiltinSource(assetId) ? "text" : mediaKindFromPath(findAsset(project, assetId)?.path ?? "");

/** The length of the clip that a medium becomes when it is dropped on a track. */
export const newClipDurationMs = ({ assetKind, mediaInfo }: MediaItem) =>
  assetKind === "image" || assetKind === "text"
    ? DEFAULT_STILL_DURATION_MS
    : mediaInfo?.duration_ms || UNKNOWN_DURATION_MS;

/** The last segment of a path written with either kind of separator. */
export const fileName = (path: string) => path.split(/[\\/]/).at(-1) || path;

export const getMediaItemDisplayName = (item: MediaItem, t: Translate) =>
  item.id === STATIC_TEXT_ASSET_ID ? t("asset.staticSubtitle") : fileName(item.path);

export function findMediaItemForAsset(
  mediaItems: MediaItem[],
  project: KivoProject | null,
  assetId: string,
): MediaItem | undefined {
  const byId = mediaItems.find((item) => item.id === assetId);
  if (byId) return byId;
  const path = findAsset(project, assetId)?.path;
  return mediaItems.find((item) => item.path === path);
}

export const findAssetByPath = (project: KivoProject | null, path: string) =>
  project?.assets.find((asset) => asset.path === path);

export function createAsset(
  id: string,
  path: string,
  info: MediaInfo | null,
  addedAtMs = Date.now(),
): KivoAsset {
  return {
    id,
    path,
    added_at_ms: addedAtMs,
    duration_ms: info?.duration_ms ?? undefined,
    has_audio: Boolean(info?.audio),
  };
}

export type MediaFacts = Pick<MediaItem, "assetKind" | "mediaInfo" | "thumbPath">;

export const mediaItemForAsset = (asset: KivoAsset, facts: MediaFacts): MediaItem => ({
  ...facts,
  id: asset.id,
  path: asset.path,
  addedAtMs: asset.added_at_ms,
});

/** An asset that is still being described, of the kind that its path tells. */
export const loadingMediaItem = (asset: KivoAsset): MediaItem => ({
  ...mediaItemForAsset(asset, {
    assetKind: mediaKindFromPath(asset.path),
    mediaInfo: null,
    thumbPath: null,
  }),
  isLoading: true,
});
