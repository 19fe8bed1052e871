import { clamp } from "./math";
import { clipSpeed, oneFrameMs } from "./project";
import type { ClipProperties, KivoClip, KivoProject } from "./types";

export const MIN_SPEED = 0.01;
export const MAX_SPEED = 100;

type Timing = ClipProperties["speed_and_duration"];

const sourceSpanMs = (clip: KivoClip) => clip.duration_ms * clipSpeed(clip);

/** The clip's stretch of its source played in another time, as far as the speed's bounds allow. */
export function timingForDuration(project: KivoProject, clip: KivoClip, wantedMs: number): Timing {
  const duration_ms = Math.max(oneFrameMs(project), wantedMs);
  return { speed: clamp(sourceSpanMs(clip) / duration_ms, MIN_SPEED, MAX_SPEED), duration_ms };
}

/** The clip's stretch of its source at another speed, but no faster than leaves it one frame. */
export function timingForSpeed(project: KivoProject, clip: KivoClip, wantedSpeed: number): Timing {
  const speed = clamp(wantedSpeed, MIN_SPEED, MAX_SPEED);
  const duration_ms = Math.round(sourceSpanMs(clip) / speed);
  if (duration_ms < oneFrameMs(project)) return timingForDuration(project, clip, duration_ms);
  return { speed, duration_ms };
}
