import {
  DEFAULT_FONT_FAMILY,
  DEFAULT_FONT_FILE,
  FALLBACK_TEXT_BOX,
  STATIC_TEXT_ASSET_ID,
} from "./constants";
import { fitLayoutToCanvas, pipLayoutForSource, ratioValueToNumber } from "./layout";
import type { Message, Translate } from "./message";
import { findMediaItemForAsset, mediaKindFromPath, newClipDurationMs } from "./media";
import {
  findAsset,
  findClip,
  findTrack,
  projectRatio,
  randomSuffix,
  replaceTrack,
  withTracks,
} from "./project";
import {
  isAssetCompatibleWithTrack,
  isPlacementFree,
  lockedReason,
  normalizeTracks,
  packClips,
  sortedByStart,
  withClips,
} from "./tracks";
import type {
  AssetKind,
  ClipLayout,
  EditResult,
  KivoClip,
  KivoProject,
  KivoTrack,
  MediaInfo,
  MediaItem,
} from "./types";
import { TEXT_DEFAULTS } from "./textStyle";

const NEW_TEXT_LAYOUT: ClipLayout = {
  ...FALLBACK_TEXT_BOX,
  fontSize: TEXT_DEFAULTS.fontSize,
  fontFamily: DEFAULT_FONT_FAMILY,
  fontFile: DEFAULT_FONT_FILE,
  lineHeight: TEXT_DEFAULTS.lineHeight,
  fontWeight: TEXT_DEFAULTS.fontWeight,
  fontStyle: TEXT_DEFAULTS.fontStyle,
  textAlign: TEXT_DEFAULTS.textAlign,
  autoSize: true,
};

const refused = (project: KivoProject, reason?: Message): EditResult => ({
  project,
  committed: false,
  reason,
});

/** The box in which a picture first appears on that track, undistorted. */
export function layoutForPicture(project: KivoProject, track: KivoTrack, info: MediaInfo | null) {
  const { width, height } = info?.video ?? {};
  const [srcW, srcH] = width && height ? [width, height] : [1920, 1080];
  const place = track.kind === "pip" ? pipLayoutForSource : fitLayoutToCanvas;
  return place(srcW, srcH, ratioValueToNumber(projectRatio(project)), 1);
}

function createClip(
  project: KivoProject,
  track: KivoTrack,
  item: MediaItem,
  t: Translate,
): KivoClip {
  const clip: KivoClip = {
    id: `clip-${Date.now()}-${randomSuffix(5)}`,
    asset_id: item.id,
    start_ms: 0,
    duration_ms: newClipDurationMs(item),
    in_ms: 0,
  };
  if (item.assetKind === "audio") return clip;
  if (item.assetKind === "text") {
    return { ...clip, content: t("text.defaultContent"), layout: NEW_TEXT_LAYOUT };
  }
  return { ...clip, layout: layoutForPicture(project, track, item.mediaInfo) };
}

/** The track's clips with `clip` among them; null when its place is taken. */
function placeOnTrack(track: KivoTrack, clip: KivoClip, dropMs: number): KivoClip[] | null {
  const others = track.clips.filter(({ id }) => id !== clip.id);
  if (track.kind === "video") {
    // Here the time only picks the order: before the first clip whose middle lies after it.
    const next = others.findIndex((other) => dropMs < other.start_ms + other.duration_ms / 2);
    others.splice(next < 0 ? others.length : next, 0, clip);
    return packClips(others);
  }
  const start_ms = Math.max(0, dropMs);
  if (!isPlacementFree(others, clip.id, start_ms, clip.duration_ms)) return null;
  return sortedByStart([...others, { ...clip, start_ms }]);
}

/** Puts `clip` on `target`, one of `tracks`, which then become the project's. */
function commit(
  project: KivoProject,
  tracks: KivoTrack[],
  target: KivoTrack,
  clip: KivoClip,
  { dropMs, t }: { dropMs: number; t: Translate },
): EditResult {
  const clips = placeOnTrack(target, clip, dropMs);
  if (!clips) return refused(project, { key: "track.reason.occupied" });
  const placed = normalizeTracks(replaceTrack(tracks, { ...target, clips }), t);
  return { project: withTracks(project, placed), committed: true };
}

const incompatible = (project: KivoProject) =>
  refused(project, { key: "track.reason.incompatible" });

interface Destination {
  dstTrackId: string;
  /** The wanted start, after snapping. */
  dropMs: number;
  /** The language of the names that the edit gives new tracks and texts. */
  t: Translate;
}

/** Makes a clip of a medium that is dropped on a track. */
export function dropMedium(
  project: KivoProject,
  { item, dstTrackId, ...placing }: Destination & { item: MediaItem },
): EditResult {
  const target = findTrack(project, dstTrackId);
  if (!target) return refused(project);
  if (target.locked) return refused(project, lockedReason(target));
  if (!isAssetCompatibleWithTrack(item.assetKind, target.kind)) return incompatible(project);
  const clip = createClip(project, target, item, placing.t);
  return commit(project, project.timeline.tracks, target, clip, placing);
}

/** A clip of no known kind may go to any track. */
export function moveClip(
  project: KivoProject,
  request: Destination & { clipId: string; existingClipAssetKind?: AssetKind },
): EditResult {
  const { clipId, dstTrackId, existingClipAssetKind: kind, ...placing } = request;
  const target = findTrack(project, dstTrackId);
  const found = findClip(project, clipId);
  if (!target || !found) return refused(project);
  const { clip, track: source } = found;
  if (target.locked) return refused(project, lockedReason(target));
  if (source.locked) {
    return refused(project, { key: "track.reason.sourceLocked", values: { name: source.name } });
  }

  const { tracks } = project.timeline;
  if (source === target) return commit(project, tracks, target, clip, placing);
  if (kind && !isAssetCompatibleWithTrack(kind, target.kind)) return incompatible(project);
  const remaining = source.clips.filter((other) => other !== clip);
  return commit(project, replaceTrack(tracks, withClips(source, remaining)), target, clip, placing);
}

/** The kind by which a clip is admitted to another track. */
export function clipAssetKind(project: KivoProject, mediaItems: MediaItem[], clipId: string) {
  const assetId = findClip(project, clipId)?.clip.asset_id ?? "";
  if (assetId === STATIC_TEXT_ASSET_ID) return "text";
  const asset = findAsset(project, assetId);
  if (!asset) return undefined;
  const item = findMediaItemForAsset(mediaItems, project, assetId);
  return item?.mediaInfo ? item.assetKind : mediaKindFromPath(asset.path);
}
