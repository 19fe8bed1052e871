import { MIN_CLIP_MS } from "./constants";
import { clamp } from "./math";
import { clipSpeed, projectFps, sourceTimeMs } from "./project";
import type { ClipProperties, KivoClip, KivoProject } from "./types";

export const MIN_SPEED = 0.01;
export const MAX_SPEED = 100;

type Timing = ClipProperties["speed_and_duration"];

const sourceSpanMs = (clip: KivoClip) => clip.duration_ms * clipSpeed(clip);

const frameAt = (ms: number, fps: number) => Math.round((ms * fps) / 1000);
const frameMs = (frame: number, fps: number) => Math.round((frame * 1000) / fps);

/**
 * The duration that ends the clip on the frame nearest `wantedMs` after its start, and no sooner
 * than `MIN_CLIP_MS` after it, as every edge that the user places lies on a frame: a clip ending
 * between two frames would push every later clip of the main track off them too. The frame below
 * is taken when the nearest one would play the clip past the end of its source at `speed`.
 */
function durationOnFrames(project: KivoProject, clip: KivoClip, wantedMs: number, speed?: number) {
  const fps = projectFps(project);
  const durationOf = (frame: number) => frameMs(frame, fps) - clip.start_ms;
  let leastFrame = frameAt(clip.start_ms + MIN_CLIP_MS, fps);
  if (durationOf(leastFrame) < MIN_CLIP_MS) leastFrame++;
  const endFrame = Math.max(leastFrame, frameAt(clip.start_ms + wantedMs, fps));
  const sourceMs = project.assets.find((asset) => asset.id === clip.asset_id)?.duration_ms;
  const overruns =
    speed !== undefined &&
    sourceMs !== undefined &&
    sourceTimeMs({ ...clip, speed }, frameMs(endFrame, fps)) > sourceMs;
  return overruns && endFrame > leastFrame ? durationOf(endFrame - 1) : durationOf(endFrame);
}

/** The clip's stretch of its source played in another time, as far as the speed's bounds allow. */
export function timingForDuration(project: KivoProject, clip: KivoClip, wantedMs: number): Timing {
  const duration_ms = durationOnFrames(project, clip, wantedMs);
  return { speed: clamp(sourceSpanMs(clip) / duration_ms, MIN_SPEED, MAX_SPEED), duration_ms };
}

/**
 * The clip's stretch of its source at another speed. A speed that would leave the clip shorter
 * than `MIN_CLIP_MS` is lowered to the one that plays the same stretch in that time.
 */
export function timingForSpeed(project: KivoProject, clip: KivoClip, wantedSpeed: number): Timing {
  const speed = clamp(wantedSpeed, MIN_SPEED, MAX_SPEED);
  const exactMs = sourceSpanMs(clip) / speed;
  if (exactMs < MIN_CLIP_MS) return timingForDuration(project, clip, MIN_CLIP_MS);
  return { speed, duration_ms: durationOnFrames(project, clip, exactMs, speed) };
}
