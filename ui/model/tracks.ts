import type { Message, Translate } from "./message";
import { clipEndMs, randomSuffix } from "./project";
import type { AssetKind, KivoClip, KivoTrack, TrackKind } from "./types";

export const TRACK_KIND_ORDER: readonly TrackKind[] = [
  "video",
  "pip",
  "text",
  "music",
  "voice",
  "subtitle",
];

/** Clips that overlap by no more than this are not in each other's way. */
export const OVERLAP_TOLERANCE_MS = 1;

const ACCEPTED_ASSET_KINDS: Record<TrackKind, readonly AssetKind[]> = {
  video: ["video", "image"],
  pip: ["video", "image"],
  text: ["text"],
  music: ["audio"],
  voice: ["audio"],
  subtitle: ["text"],
};

const isKnownKind = (kind: TrackKind) => TRACK_KIND_ORDER.includes(kind);

export const isAssetCompatibleWithTrack = (assetKind: AssetKind, trackKind: TrackKind) =>
  isKnownKind(trackKind) && ACCEPTED_ASSET_KINDS[trackKind].includes(assetKind);

export function trailingNumber(name: string): number | undefined {
  const digits = /(\d+)\s*$/.exec(name)?.[1];
  return digits === undefined ? undefined : Number(digits);
}

const trackNumberFromName = (name: string) => Math.max(1, trailingNumber(name) ?? 1);

export const trackDisplayName = (kind: TrackKind, t: Translate) =>
  t(`track.name.${isKnownKind(kind) ? kind : "video"}`);

/** The tracks of one kind, by the numbers in their names. */
export const tracksOfKind = (tracks: KivoTrack[], kind: TrackKind) =>
  tracks
    .filter((track) => track.kind === kind)
    .sort((a, b) => trackNumberFromName(a.name) - trackNumberFromName(b.name));

function createTrackIdentity(kind: TrackKind, tracks: KivoTrack[], t: Translate) {
  const last = tracksOfKind(tracks, kind).at(-1);
  const number = last ? trackNumberFromName(last.name) + 1 : 1;
  return {
    id: `track-${kind}-${number}-${Date.now()}-${randomSuffix(9)}`,
    name: `${trackDisplayName(kind, t)} ${number}`,
  };
}

function createTrack(kind: TrackKind, tracks: KivoTrack[], t: Translate): KivoTrack {
  const { id, name } = createTrackIdentity(kind, tracks, t);
  return { id, kind, name, locked: false, muted: false, hidden: false, clips: [] };
}

function normalizeKind(tracks: KivoTrack[], kind: TrackKind, t: Translate): KivoTrack[] {
  if (kind === "video") return tracks.filter((track) => track.kind === kind);
  const group = tracksOfKind(tracks, kind);
  const empty = group.find((track) => track.clips.length === 0) ?? createTrack(kind, tracks, t);
  return [...group.filter((track) => track.clips.length > 0), empty].map((track, index) => {
    const name = `${trackDisplayName(kind, t)} ${index + 1}`;
    return name === track.name ? track : { ...track, name };
  });
}

/**
 * Orders and numbers the tracks, and leaves each kind but the main video exactly one empty track.
 * Tracks of a kind that this version does not know are kept, last, so that saving loses nothing.
 */
export const normalizeTracks = (tracks: KivoTrack[], t: Translate) => [
  ...TRACK_KIND_ORDER.flatMap((kind) => normalizeKind(tracks, kind, t)),
  ...tracks.filter((track) => !isKnownKind(track.kind)),
];

export const sortedByStart = (clips: KivoClip[]) =>
  [...clips].sort((a, b) => a.start_ms - b.start_ms);

/** The clips end to end from 0, in list order, as the main video track holds them. */
export function packClips(clips: KivoClip[]): KivoClip[] {
  let startMs = 0;
  return clips.map((clip) => {
    const packed = clip.start_ms === startMs ? clip : { ...clip, start_ms: startMs };
    startMs = clipEndMs(packed);
    return packed;
  });
}

/** The track with other clips; the main video track closes its gaps. */
export const withClips = (track: KivoTrack, clips: KivoClip[]): KivoTrack => ({
  ...track,
  clips: track.kind === "video" ? packClips(sortedByStart(clips)) : clips,
});

/** Puts a clip on the first empty track of a kind, adding such a track when there is none. */
export function placeOnEmptyTrack(
  tracks: KivoTrack[],
  kind: TrackKind,
  clip: KivoClip,
  t: Translate,
) {
  const empty = tracks.find((track) => track.kind === kind && track.clips.length === 0);
  const others = tracks.filter((track) => track !== empty);
  const target = { ...(empty ?? createTrack(kind, tracks, t)), clips: [clip] };
  return normalizeTracks([...others, target], t);
}

const rangesOverlap = (
  startA: number,
  durationA: number,
  startB: number,
  durationB: number,
  tolerance = 0,
) => startA < startB + durationB - tolerance && startB < startA + durationA - tolerance;

/** Whether clip `clipId` can stand at that range among `clips`. */
export const isPlacementFree = (
  clips: KivoClip[],
  clipId: string,
  startMs: number,
  durationMs: number,
) =>
  clips.every(
    (clip) =>
      clip.id === clipId ||
      !rangesOverlap(startMs, durationMs, clip.start_ms, clip.duration_ms, OVERLAP_TOLERANCE_MS),
  );

export const lockedReason = (track: KivoTrack): Message => ({
  key: "track.reason.locked",
  values: { name: track.name },
});
