import { filePathToAssetUrl } from "../../../bridge/host";
import { filmstripTimesSec } from "../../../model/replaceGeometry";
import { trace, warn } from "./log";

const FILMSTRIP_THUMB_WIDTH = 200;
/** The frame that was sought is not always ready to be drawn when "seeked" fires. */
const SETTLE_MS = 48;

/** A decoded picture, or a JPEG data URL where the web view could not make one. */
export type FilmstripFrame = { time_ms: number } & (
  { bitmap: ImageBitmap } | { thumb_path: string }
);

export function closeFrameBitmaps(frames: FilmstripFrame[]) {
  for (const frame of frames) if ("bitmap" in frame) frame.bitmap.close();
}

/** Resolves on the first of `events`; fails when the video fails or the request is given up. */
function waitForMediaEvent(video: HTMLVideoElement, events: string[], abandoned: AbortSignal) {
  const waiting = new AbortController();
  return new Promise((resolve, reject) => {
    const options = { signal: waiting.signal };
    const fail = () => reject(new Error(video.error?.message ?? "Filmstrip abandoned"));
    if (video.error || abandoned.aborted) fail();
    for (const event of events) video.addEventListener(event, resolve, options);
    video.addEventListener("error", fail, options);
    abandoned.addEventListener("abort", fail, options);
  }).finally(() => waiting.abort());
}

async function waitForPicture(video: HTMLVideoElement, step: string, abandoned: AbortSignal) {
  if (video.readyState >= video.HAVE_CURRENT_DATA) return;
  trace(step, { readyState: video.readyState });
  await waitForMediaEvent(video, ["loadeddata", "canplay"], abandoned);
}

function openHiddenVideo(videoPath: string): HTMLVideoElement {
  const video = Object.assign(document.createElement("video"), {
    className: "replace-video-filmstrip-source",
    crossOrigin: "anonymous",
    muted: true,
    preload: "auto",
    playsInline: true,
    src: filePathToAssetUrl(videoPath),
  });
  const state = () => ({
    src: video.src,
    readyState: video.readyState,
    networkState: video.networkState,
  });
  video.onerror = () => {
    const cause = { errorCode: video.error?.code, errorMessage: video.error?.message };
    trace("generate:video-error", { ...state(), ...cause }, "error");
  };
  document.body.append(video);
  trace("generate:video-created", {
    ...state(),
    currentSrc: video.currentSrc,
    hasCreateImageBitmap: "createImageBitmap" in window,
    hasRequestVideoFrameCallback: "requestVideoFrameCallback" in video,
  });
  return video;
}

function closeHiddenVideo(video: HTMLVideoElement) {
  video.pause();
  video.removeAttribute("src");
  // Only a reload makes the element let go of its file.
  video.load();
  video.remove();
}

async function seek(video: HTMLVideoElement, timeSec: number, abandoned: AbortSignal) {
  trace("generate:seek-start", { targetTimeSec: timeSec, currentTimeSec: video.currentTime });
  if (Math.abs(video.currentTime - timeSec) > 0.01) {
    video.currentTime = timeSec;
    await waitForMediaEvent(video, ["seeked"], abandoned);
  }
  await waitForPicture(video, "generate:wait-renderable-after-seek", abandoned);
  await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
  const { currentTime: currentTimeSec, readyState } = video;
  trace("generate:seek-ready", { actualTimeSec: timeSec, currentTimeSec, readyState });
}

function createSurface(video: HTMLVideoElement): CanvasRenderingContext2D {
  const canvas = document.createElement("canvas");
  const heightPerWidth = (video.videoHeight || 180) / (video.videoWidth || 320);
  canvas.width = FILMSTRIP_THUMB_WIDTH;
  canvas.height = Math.max(1, Math.round(FILMSTRIP_THUMB_WIDTH * heightPerWidth));
  const surface = canvas.getContext("2d");
  if (!surface) throw new Error("Canvas context unavailable");
  return surface;
}

async function grab(video: HTMLVideoElement, surface: CanvasRenderingContext2D, step: object) {
  const { width, height } = surface.canvas;
  try {
    const bitmap = await createImageBitmap(video, {
      resizeWidth: width,
      resizeHeight: height,
      resizeQuality: "medium",
    });
    trace("generate:frame-bitmap", { ...step, width, height });
    return { bitmap };
  } catch (error) {
    warn("Failed to make a bitmap of the frame:", error);
  }
  surface.clearRect(0, 0, width, height);
  surface.drawImage(video, 0, 0, width, height);
  const dataUrl = surface.canvas.toDataURL("image/jpeg", 0.78);
  trace("generate:frame-dataurl", { ...step, dataUrlLength: dataUrl.length });
  return { thumb_path: dataUrl };
}

/** Small pictures from evenly spaced times of a video. A frame that fails is left out. */
export async function generateFilmstripFrames(
  videoPath: string,
  durationMs: number,
  frameCount: number,
  abandoned: AbortSignal,
): Promise<FilmstripFrame[]> {
  const timesSec = filmstripTimesSec(durationMs, frameCount);
  const request = { videoPath, durationMs, frameCount, sampleCount: timesSec.length };
  trace("generate:start", request);
  const frames: FilmstripFrame[] = [];
  const video = openHiddenVideo(videoPath);
  try {
    await waitForPicture(video, "generate:wait-renderable", abandoned);
    const { readyState, videoWidth, videoHeight } = video;
    const durationSec = durationMs / 1000;
    trace("generate:metadata-ready", { readyState, videoWidth, videoHeight, durationSec });
    const surface = createSurface(video);
    for (const [index, timeSec] of timesSec.entries()) {
      try {
        await seek(video, timeSec, abandoned);
        const picture = await grab(video, surface, { index, actualTimeSec: timeSec });
        frames.push({ time_ms: Math.round(timeSec * 1000), ...picture });
      } catch (frameError) {
        if (abandoned.aborted) return frames;
        trace("generate:frame-error", { index, frameError }, "warn");
        warn("Skipped a frame of the filmstrip:", frameError);
      }
    }
  } finally {
    closeHiddenVideo(video);
  }
  if (frames.length === 0) {
    trace("generate:no-frames", request, "error");
    throw new Error("Failed to generate any filmstrip frames");
  }
  trace("generate:done", {
    generatedFrames: frames.length,
    firstFrameMs: frames[0]?.time_ms,
    lastFrameMs: frames.at(-1)?.time_ms,
  });
  return frames;
}
