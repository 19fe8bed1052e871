import { DEFAULT_FPS } from "./constants";

const NOT_AVAILABLE = "(n/a)";

/** The time of the nearest frame, in whole milliseconds. */
export function snapToFrame(ms: number, fps: number): number {
  if (fps <= 0) return Math.round(ms);
  return Math.round((Math.round((ms * fps) / 1000) * 1000) / fps);
}

/** The time of the last frame that begins before `endMs`, or 0. */
export function lastFrameBefore(endMs: number, fps: number): number {
  const rate = fps > 0 ? fps : 1000;
  let frame = Math.ceil((endMs * rate) / 1000) - 1;
  if (Math.round((frame * 1000) / rate) >= endMs) frame--;
  return Math.max(0, Math.round((frame * 1000) / rate));
}

/**
 * Where the playhead goes when the edit's end moves from `beforeMs` to `afterMs`: one that was in
 * the edit and is now past its end moves onto its last frame, which shows the last picture.
 */
export function playheadInEdit(playheadMs: number, beforeMs: number, afterMs: number, fps: number) {
  return playheadMs < afterMs || playheadMs > beforeMs ? playheadMs : lastFrameBefore(afterMs, fps);
}

/** HH:MM:SS:FF. */
export function formatTimecode(ms: number, fps: number): string {
  const frames = Math.round((Math.max(0, ms) * fps) / 1000);
  const seconds = Math.floor(frames / fps);
  return [seconds / 3600, (seconds / 60) % 60, seconds % 60, frames % fps]
    .map((field) => String(Math.floor(field)).padStart(2, "0"))
    .join(":");
}

/** The time of a typed HH:MM:SS:FF, or null. Fields may exceed their usual range. */
export function parseTimecode(text: string, fps: number): number | null {
  const fields = text.split(":").map((field) => parseInt(field, 10));
  const [hours = NaN, minutes = NaN, seconds = NaN, frames = NaN] = fields;
  const ms = Math.round((((hours * 3600 + minutes * 60 + seconds) * fps + frames) * 1000) / fps);
  return fields.length === 4 && Number.isSafeInteger(ms) && ms >= 0 ? ms : null;
}

export const formatDurationTimecode = (ms: number | null | undefined) =>
  ms == null ? NOT_AVAILABLE : formatTimecode(ms, DEFAULT_FPS);

/** MM:SS. */
export const formatProjectDuration = (ms: number | null | undefined) =>
  ms == null ? NOT_AVAILABLE : formatTimecode(ms, DEFAULT_FPS).slice(-8, -3);

export function formatDateTime(ms: number | null | undefined, languageTag = "zh-CN"): string {
  if (!ms) return NOT_AVAILABLE;
  return new Date(ms).toLocaleString(languageTag, {
    year: "numeric",
    month: "2-digit",
    day: "2-digit",
    hour: "2-digit",
    minute: "2-digit",
    second: "2-digit",
    hourCycle: "h23",
  });
}
