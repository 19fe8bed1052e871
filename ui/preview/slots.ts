import type { ActiveClip } from "./activeClips";

/** A pooled element that plays or shows one clip at a time. */
export interface Slot {
  readonly currentClipId: string | null;
  readonly currentAssetPath: string | null;
  release(): void;
}

/** Something that a canvas can draw, with a size. */
export type Picture = HTMLVideoElement | HTMLImageElement | HTMLCanvasElement;

export interface PictureSlot extends Slot {
  /** Null while there is nothing of the slot's clip to show. */
  readonly picture: Picture | null;
  /** Changes whenever the picture does. */
  readonly pictureVersion: number;
}

export function pictureSize(picture: Picture): [width: number, height: number] {
  if (picture instanceof HTMLVideoElement) return [picture.videoWidth, picture.videoHeight];
  if (picture instanceof HTMLImageElement) return [picture.naturalWidth, picture.naturalHeight];
  return [picture.width, picture.height];
}

/** Below this, the plainest smoothing would leave out too many of a reduced picture's pixels. */
const MIN_PLAIN_REDUCTION = 0.4;

/**
 * How finely to smooth a picture drawn at `drawn` size. Without a GPU the finest costs a seventh
 * of a frame more than the plainest, which looks the same unless the picture is enlarged or
 * reduced far.
 */
export function smoothingFor(picture: Picture, drawn: [width: number, height: number]) {
  const [width, height] = pictureSize(picture);
  const reductions = [drawn[0] / width, drawn[1] / height];
  return reductions.every((ratio) => ratio <= 1 && ratio >= MIN_PLAIN_REDUCTION) ? "low" : "high";
}

export function createHiddenElement<Tag extends "video" | "audio" | "img">(tag: Tag) {
  const element = document.createElement(tag);
  // Without it the canvas would be tainted and the audio graph silenced.
  element.crossOrigin = "anonymous";
  element.style.display = "none";
  return document.body.appendChild(element);
}

/** Best first. A clip that is playing is never moved, and a loaded file is not loaded again. */
const PREFERENCES: readonly ((slot: Slot, entry: ActiveClip) => boolean)[] = [
  (slot, entry) => slot.currentClipId === entry.clip.id,
  (slot, entry) => slot.currentAssetPath === entry.assetPath,
  (slot) => slot.currentClipId === null,
  () => true,
];

/** Gives a slot to as many of the first entries as there are slots, and releases the others. */
export function assignSlots<S extends Slot>(slots: readonly S[], entries: ActiveClip[]) {
  const assigned = new Map<S, ActiveClip>();
  const waiting = new Set(entries.slice(0, slots.length));
  for (const suits of PREFERENCES) {
    for (const entry of waiting) {
      const slot = slots.find((candidate) => !assigned.has(candidate) && suits(candidate, entry));
      if (!slot) continue;
      assigned.set(slot, entry);
      waiting.delete(entry);
    }
  }
  for (const slot of slots) {
    if (!assigned.has(slot) && slot.currentClipId !== null) slot.release();
  }
  return assigned;
}
