import { clamp } from "./math";
import { clipSpeed, oneFrameMs, projectFps, sourceTimeMs } from "./project";
import type { ClipProperties, KivoClip, KivoProject } from "./types";

export const MIN_SPEED = 0.01;
export const MAX_SPEED = 100;

type Timing = ClipProperties["speed_and_duration"];

const sourceSpanMs = (clip: KivoClip) => clip.duration_ms * clipSpeed(clip);

const frameAt = (ms: number, fps: number) => Math.round((ms * fps) / 1000);
const frameMs = (frame: number, fps: number) => Math.round((frame * 1000) / fps);

/**
 * The duration that ends the clip on the frame nearest `wantedMs` after its start, one frame at
 * least, as every edge that the user places lies on a frame: a clip ending between two frames
 * would push every later clip of the main track off them too. The frame below is taken when the
 * nearest one would play the clip past the end of its source at `speed`.
 */
function durationOnFrames(project: KivoProject, clip: KivoClip, wantedMs: number, speed?: number) {
  const fps = projectFps(project);
  const firstFrame = frameAt(clip.start_ms, fps) + 1;
  const endFrame = Math.max(firstFrame, frameAt(clip.start_ms + wantedMs, fps));
  const durationOf = (frame: number) => frameMs(frame, fps) - clip.start_ms;
  const sourceMs = project.assets.find((asset) => asset.id === clip.asset_id)?.duration_ms;
  const overruns =
    speed !== undefined &&
    sourceMs !== undefined &&
    sourceTimeMs({ ...clip, speed }, frameMs(endFrame, fps)) > sourceMs;
  return overruns && endFrame > firstFrame ? durationOf(endFrame - 1) : durationOf(endFrame);
}

/** The clip's stretch of its source played in another time, as far as the speed's bounds allow. */
export function timingForDuration(project: KivoProject, clip: KivoClip, wantedMs: number): Timing {
  const duration_ms = durationOnFrames(project, clip, Math.max(oneFrameMs(project), wantedMs));
  return { speed: clamp(sourceSpanMs(clip) / duration_ms, MIN_SPEED, MAX_SPEED), duration_ms };
}

/** The clip's stretch of its source at another speed, but no faster than leaves it one frame. */
export function timingForSpeed(project: KivoProject, clip: KivoClip, wantedSpeed: number): Timing {
  const speed = clamp(wantedSpeed, MIN_SPEED, MAX_SPEED);
  const exactMs = sourceSpanMs(clip) / speed;
  if (exactMs < oneFrameMs(project)) return timingForDuration(project, clip, exactMs);
  return { speed, duration_ms: durationOnFrames(project, clip, exactMs, speed) };
}
