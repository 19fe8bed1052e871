// Plain video elements laid over the preview, each where the preview shows its clip: what the web
// view shows at best. These functions run in the page.
import type { Rect } from "../../../ui/model/types";

declare global {
  interface Window {
    plainVideos: HTMLVideoElement[];
    /** Draws the plain videos as a canvas would that did nothing else. */
    plainCanvas: HTMLCanvasElement;
  }
}

/** Adds a hidden video element for each file, and a hidden canvas over the preview's. */
export async function addPlainVideos(videos: { url: string; rect: Rect }[]) {
  for (const video of window.plainVideos ?? []) video.remove();
  window.plainCanvas?.remove();
  const place = (element: HTMLElement, { x, y, w, h }: Rect) =>
    Object.assign(element.style, {
      position: "fixed",
      left: `${x}px`,
      top: `${y}px`,
      width: `${w}px`,
      height: `${h}px`,
      objectFit: "fill",
      zIndex: "100000",
      display: "none",
    });
  window.plainVideos = videos.map(({ url, rect }) => {
    const video = Object.assign(document.createElement("video"), { crossOrigin: "", src: url });
    place(video, rect);
    return document.body.appendChild(video);
  });
  const preview = document.querySelector<HTMLCanvasElement>("canvas.preview-video")!;
  const { left, top, width, height } = preview.getBoundingClientRect();
  const canvas = Object.assign(document.createElement("canvas"), {
    width: preview.width,
    height: preview.height,
  });
  place(canvas, { x: left, y: top, w: width, h: height });
  window.plainCanvas = document.body.appendChild(canvas);
  await Promise.all(
    window.plainVideos.map(
      (video) =>
        new Promise((resolve, reject) => {
          video.onloadeddata = resolve;
          video.onerror = () => reject(new Error(`${video.src} does not play`));
        }),
    ),
  );
}

/**
 * Different frames per second of each plain video, playing for `forMs`: shown by the elements
 * themselves, or drawn into a canvas of the preview's size on every animation frame.
 */
export async function countPlainFrames(forMs: number, inCanvas: boolean) {
  const videos = window.plainVideos;
  const canvas = window.plainCanvas;
  const ctx = canvas.getContext("2d", { alpha: false })!;
  const origin = canvas.getBoundingClientRect();
  const scale = canvas.width / origin.width;
  const shown = inCanvas ? [canvas] : videos;
  const frames = videos.map(() => new Set<number>());
  let [counting, running] = [false, true];
  const draw = () => {
    if (!running) return;
    requestAnimationFrame(draw);
    for (const [index, video] of videos.entries()) {
      const { left, top, width, height } = video.getBoundingClientRect();
      const [x, y] = [(left - origin.left) * scale, (top - origin.top) * scale];
      ctx.drawImage(video, x, y, width * scale, height * scale);
      if (!counting) continue;
      const frame = new VideoFrame(video);
      frames[index]!.add(frame.timestamp);
      frame.close();
    }
  };
  // A hidden element decodes every frame, but only a shown one is given to the screen.
  const presented = (index: number) => {
    const onFrame: VideoFrameRequestCallback = (_, { mediaTime }) => {
      if (!running) return;
      if (counting) frames[index]!.add(mediaTime);
      videos[index]!.requestVideoFrameCallback(onFrame);
    };
    return onFrame;
  };
  for (const element of shown) element.style.display = "block";
  if (inCanvas) draw();
  else videos.forEach((video, index) => video.requestVideoFrameCallback(presented(index)));
  await Promise.all(videos.map((video) => video.play()));
  await new Promise((resolve) => setTimeout(resolve, 1000));

  counting = true;
  const startMs = performance.now();
  await new Promise((resolve) => setTimeout(resolve, forMs));
  const elapsedMs = performance.now() - startMs;
  running = false;
  for (const video of videos) video.pause();
  for (const element of shown) element.style.display = "none";
  return (frames.reduce((sum, { size }) => sum + size, 0) * 1000) / videos.length / elapsedMs;
}

/**
 * How long it takes from Enter in the preview's time field until the sought picture is on the
 * screen, and the same for the plain video `plainIndex` sent to `plainMs`; NaN for a side that
 * shows no picture.
 */
export async function timeFieldSeek(seek: {
  timecode: string;
  plainIndex: number;
  plainMs: number;
}) {
  const field = document.querySelector<HTMLInputElement>(".preview-time-field")!;
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
  const pause = () => new Promise((resolve) => setTimeout(resolve, 100));
  /** NaN when no picture comes within 10 s. */
  const timed = async (start: (shown: () => void) => void) => {
    const startMs = performance.now();
    const shown = await new Promise<boolean>((resolve) => {
      setTimeout(() => resolve(false), 10_000);
      start(() => requestAnimationFrame(() => resolve(true)));
    });
    return shown ? performance.now() - startMs : NaN;
  };

  field.focus();
  setValue.call(field, seek.timecode);
  field.dispatchEvent(new Event("input", { bubbles: true }));
  await pause();
  const editorMs = await timed((shown) => {
    window.onVideoDrawn = (video) => video.seeking || shown();
    field.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
  });
  window.onVideoDrawn = undefined;

  const plain = window.plainVideos[seek.plainIndex]!;
  plain.style.display = "block";
  await pause();
  const plainMs = await timed((shown) => {
    // An element that the web view has put to sleep may hand on its frame without a callback.
    plain.requestVideoFrameCallback(shown);
    plain.onseeked = () => requestAnimationFrame(shown);
    plain.currentTime = seek.plainMs / 1000;
  });
  plain.style.display = "none";
  return { editorMs, plainMs };
}
