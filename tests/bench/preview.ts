// The preview against a bare canvas in the same page that only draws the same 1080p video at the
// same size, and the preview with picture settings against the same without them; the preview of
// an edit against plain video elements of its files, playing and seeking.
import { linkSync, readFileSync } from "node:fs";
import { setTimeout as sleep } from "node:timers/promises";
import {
  DEFAULT_AUDIO_ADJUSTMENTS,
  DEFAULT_VIDEO_ADJUSTMENTS,
  STATIC_TEXT_ASSET_ID,
} from "../../ui/model/constants";
import { sampleClip, sampleTrack as track } from "../../ui/model/samples";
import { formatTimecode } from "../../ui/model/timecode";
import type { ClipLayout, KivoClip, KivoProject, MediaFileResult } from "../../ui/model/types";
import { App } from "../e2e/support/app";
import { ffmpeg, makeAudio, makeVideo } from "../e2e/support/media";
import { Inspector } from "../e2e/support/inspector";
import { PLAY_PAUSE, Preview, projectOfFiles } from "../e2e/support/preview";
import { waitFor } from "../e2e/support/system";
import { clipBlock } from "../e2e/support/timeline";
import { addPlainVideos, countPlainFrames, timeFieldSeek } from "./support/plainVideos";
import { median, report } from "./support/report";

type Seeker = "editor" | "bare";

declare global {
  interface Window {
    /** Told of each video that is drawn into a canvas or a texture. */
    onVideoDrawn?: (video: HTMLVideoElement) => void;
    seekers: Partial<Record<Seeker, (timeMs: number) => void>>;
    showBare: (shown: boolean) => void;
  }
}

const VIDEO_MS = 140_000;
const PLAY_MS = 3000;
const PAIRS = 4;
const SETTLE_MS = 1000;

/** A video reaches the screen through a canvas, or through the colour filters' textures. */
function watchDraws() {
  const watch = <Context extends object>(prototype: Context, method: keyof Context) => {
    const original = prototype[method] as (...args: unknown[]) => void;
    Object.assign(prototype, {
      [method](this: Context, ...args: unknown[]) {
        original.apply(this, args);
        const video = args.find((arg) => arg instanceof HTMLVideoElement);
        if (video) window.onVideoDrawn?.(video);
      },
    });
  };
  watch(CanvasRenderingContext2D.prototype, "drawImage");
  watch(WebGL2RenderingContext.prototype, "texImage2D");
}

/**
 * Lays a canvas that only draws the same video over the preview's, of the same size: what the web
 * view does at best. It shares the page with the paused editor, so that the two take turns within
 * seconds and a change in the machine's load falls on both.
 */
async function addBareCanvas(url: string) {
  const preview = document.querySelector<HTMLCanvasElement>("canvas.preview-video")!;
  const { left, top, width: cssWidth, height: cssHeight } = preview.getBoundingClientRect();
  const { width, height } = preview;
  const canvas = Object.assign(document.createElement("canvas"), { width, height });
  canvas.className = "bare-canvas";
  Object.assign(canvas.style, {
    position: "fixed",
    left: `${left}px`,
    top: `${top}px`,
    width: `${cssWidth}px`,
    height: `${cssHeight}px`,
    zIndex: "100000",
    display: "none",
  });
  const video = Object.assign(document.createElement("video"), { crossOrigin: "", src: url });
  document.body.append(canvas);
  const ctx = canvas.getContext("2d", { alpha: false })!;
  const draw = () => ctx.drawImage(video, 0, 0, width, height);
  const drawWhilePlaying = () => {
    if (video.paused) return;
    draw();
    requestAnimationFrame(drawWhilePlaying);
  };
  video.onseeked = draw;
  video.onplay = drawWhilePlaying;
  canvas.onclick = () => (video.paused ? video.play() : video.pause());
  window.seekers.bare = (timeMs) => (video.currentTime = timeMs / 1000);
  window.showBare = (shown) => (canvas.style.display = shown ? "block" : "none");
  await new Promise((resolve) => (video.onloadeddata = resolve));
}

function seekByProgressSlider() {
  const slider = document.querySelector<HTMLInputElement>(".preview-progress-row input")!;
  window.seekers = {
    editor: (timeMs) => {
      slider.valueAsNumber = timeMs;
      slider.dispatchEvent(new Event("input", { bubbles: true }));
    },
  };
}

/** Different frames that reach the screen per second, of each of `layers` videos shown at once. */
async function countFrames(forMs: number, layers: number) {
  const timestamps = new Map<HTMLVideoElement, Set<number>>();
  const startMs = performance.now();
  window.onVideoDrawn = (video) => {
    const frame = new VideoFrame(video);
    timestamps.set(video, (timestamps.get(video) ?? new Set()).add(frame.timestamp));
    frame.close();
  };
  await new Promise((resolve) => setTimeout(resolve, forMs));
  window.onVideoDrawn = undefined;
  const frames = [...timestamps.values()].reduce((sum, { size }) => sum + size, 0);
  return (frames * 1000) / layers / (performance.now() - startMs);
}

/** For each time and each of `seekers` in turn, how long it takes until its frame is on the screen. */
async function timeSeeks(timesMs: number[], seekers: Seeker[]) {
  const tookMs = seekers.map((): number[] => []);
  for (const timeMs of timesMs) {
    for (const [index, seeker] of seekers.entries()) {
      window.showBare?.(seeker === "bare");
      await new Promise((resolve) => setTimeout(resolve, 60));
      const startMs = performance.now();
      await new Promise((resolve) => {
        window.onVideoDrawn = (video) => video.seeking || requestAnimationFrame(resolve);
        window.seekers[seeker]!(timeMs);
      });
      tookMs[index]!.push(performance.now() - startMs);
    }
  }
  window.onVideoDrawn = undefined;
  window.showBare?.(false);
  return tookMs;
}

const scatteredTimes = (count: number) =>
  Array.from({ length: count }, (_, index) => ((index + 1) * 37_313) % VIDEO_MS);

/** A file under a name of its own, for a plain element: see the bare canvas's video below. */
async function plainUrl(path: string) {
  const link = `${path}.plain${path.slice(path.lastIndexOf("."))}`;
  linkSync(path, link);
  return app.page.evaluate((file) => window.kivo.assetUrl(file), link);
}

/** Where the preview shows each of `layouts`, in the window. */
async function screenRects(layouts: ClipLayout[]) {
  const viewport = await preview.viewport();
  return layouts.map(({ x, y, w, h }) => ({
    x: viewport.x + x * viewport.w,
    y: viewport.y + y * viewport.h,
    w: w * viewport.w,
    h: h * viewport.h,
  }));
}

/**
 * Two 1080p videos, one with a colour setting and one in a picture in picture, under a title:
 * frames shown of each, by the editor, by a canvas that only draws them, and by plain elements.
 */
async function playingAgainstPlain(main: string, inset: string) {
  const FULL = { x: 0, y: 0, w: 1, h: 1 };
  const INSET = { x: 0.55, y: 0.55, w: 0.4, h: 0.4 };
  const lengthMs = 60_000;
  const video_adjustments = { ...DEFAULT_VIDEO_ADJUSTMENTS, saturation: 140 };
  const title = sampleClip("title", 0, lengthMs, {
    asset_id: STATIC_TEXT_ASSET_ID,
    content: "City at night",
    layout: { x: 0.2, y: 0.1, w: 0.6, h: 0.2, fontSize: 150 },
  });
  await openEditor(
    projectOfFiles(
      track("video", [
        sampleClip("main", 0, lengthMs, { asset_id: main, layout: FULL, video_adjustments }),
      ]),
      track("pip", [sampleClip("inset", 0, lengthMs, { asset_id: inset, layout: INSET })]),
      track("text", [title]),
    ),
  );
  const [fullRect, insetRect] = await screenRects([FULL, INSET]);
  await app.page.evaluate(addPlainVideos, [
    { url: await plainUrl(main), rect: fullRect! },
    { url: await plainUrl(inset), rect: insetRect! },
  ]);
  await settle();
  const plain = () => app.page.evaluate(countPlainFrames, PLAY_MS, false);
  const canvas = () => app.page.evaluate(countPlainFrames, PLAY_MS, true);
  report(
    "editing: playing / plain videos",
    await frameRateRatio(plain, () => frameRate(PLAY_PAUSE, 2)),
    {
      atLeast: 0.8,
    },
  );
  report(
    "editing: a canvas that only draws them / plain videos",
    await frameRateRatio(plain, canvas),
  );
}

/**
 * Seeks from the time field in a clip of each kind of file, against a plain element of the file
 * that the preview shows seeking to the same times.
 */
async function seeksAgainstPlain(kinds: { name: string; file: string; shown: string }[]) {
  const clipMs = 20_000;
  for (const { name, file, shown } of kinds) {
    const clip = sampleClip("clip", 0, clipMs, { asset_id: file, layout: FULL_FRAME });
    await openEditor(projectOfFiles(track("video", [clip])));
    const [rect] = await screenRects([FULL_FRAME]);
    await app.page.evaluate(addPlainVideos, [{ url: await plainUrl(shown), rect: rect! }]);
    await settle();
    const [editorMs, plainMs]: [number[], number[]] = [[], []];
    for (let index = 1; index <= 9; index++) {
      const timeMs = 500 + ((index * 7_919) % (clipMs - 1000));
      const seek = { plainIndex: 0, plainMs: timeMs, timecode: formatTimecode(timeMs, 30) };
      const took = await app.page.evaluate(timeFieldSeek, seek);
      editorMs.push(took.editorMs);
      plainMs.push(took.plainMs);
    }
    report(`seek in ${name}: plain element`, median(plainMs), { unit: "ms" });
    report(`seek in ${name} from the time field / plain`, median(editorMs) / median(plainMs), {
      atMost: 2,
    });
  }
}

const FULL_FRAME = { x: 0, y: 0, w: 1, h: 1 };
const app = await App.launch({ maximized: true });
const preview = new Preview(app);
const inspector = new Inspector(app);
const UNDO = ".timeline-history-btn";
const REDO = `${UNDO} + ${UNDO}`;

async function collectGarbage() {
  const session = await app.page.createCDPSession();
  await session.send("HeapProfiler.collectGarbage");
  await session.detach();
}

/**
 * A page is measured once what the one before left, its garbage and its media players, is gone:
 * else a page measured after the 1,000 clips would pay for them.
 */
async function settle() {
  await collectGarbage();
  await sleep(SETTLE_MS);
}

async function openEditor(project: KivoProject) {
  await preview.open(project);
  await app.page.evaluate(seekByProgressSlider);
  await waitFor("the first frame", async () => (await preview.pixel()).some(Boolean));
  // The media are probed and a thumbnail made when a project opens; the bare page has no such work.
  await app.page.waitForSelector(".asset-panel img.asset-thumb");
  await settle();
}

async function whilePlaying<T>(toggle: string, action: () => Promise<T>) {
  await app.click(toggle);
  await sleep(1000);
  const result = await action();
  await app.click(toggle);
  return result;
}

const frameRate = (toggle = PLAY_PAUSE, layers = 1) =>
  whilePlaying(toggle, () => app.page.evaluate(countFrames, PLAY_MS, layers));

/**
 * The median over `PAIRS` turns of the frame rate after `second` to that after `first`, each
 * measured right after the other.
 */
async function frameRateRatio(first: () => Promise<number>, second: () => Promise<number>) {
  const ratios = [];
  for (let pair = 0; pair < PAIRS; pair++) ratios.push((await second()) / (await first()));
  return median(ratios);
}

const bareFrameRate = async () => {
  await app.page.evaluate(() => window.showBare(true));
  const rate = await frameRate("canvas.bare-canvas");
  await app.page.evaluate(() => window.showBare(false));
  return rate;
};

/** The editor's frame rate to the bare canvas's, and the same for paused seeks. */
async function againstBare(project: KivoProject, url: string) {
  await openEditor(project);
  await app.page.evaluate(addBareCanvas, url);
  await settle();
  return frameRateRatio(bareFrameRate, () => frameRate());
}

/** The private memory of the process that runs the page, once its garbage is collected. */
async function rendererMegabytes() {
  await collectGarbage();
  const browser = await app.page.browser().target().createCDPSession();
  const { processInfo } = await browser.send("SystemInfo.getProcessInfo");
  const { id } = processInfo.find(({ type }) => type === "renderer")!;
  return Number(/RssAnon:\s+(\d+)/.exec(readFileSync(`/proc/${id}/status`, "utf8"))![1]) / 1024;
}

try {
  const source = { video: "testsrc2=s=1920x1080:r=60", seconds: 4 };
  const piece = await makeVideo(app.path("piece.mp4"), source);
  const video = app.path("video.mp4");
  await ffmpeg("-stream_loop", -1, "-i", piece, "-c", "copy", "-t", VIDEO_MS / 1000, video);
  const music = await makeAudio(app.path("music.wav"), { seconds: 20 });

  const layout = { x: 0, y: 0, w: 1, h: 1 };
  const shot = (startMs: number, durationMs: number, fields: Partial<KivoClip> = {}): KivoClip =>
    sampleClip(`shot-${startMs}`, startMs, durationMs, { asset_id: video, layout, ...fields });
  const whole = track("video", [shot(0, VIDEO_MS)]);
  // One setting in each of three passes of the colour filters, all reset by "Reset Tone".
  const video_adjustments = {
    ...DEFAULT_VIDEO_ADJUSTMENTS,
    brightness: 120,
    highlights: 130,
    sharpness: 150,
  };
  const adjusted = track("video", [shot(0, VIDEO_MS, { video_adjustments })]);
  const stackedOf = (fields: Partial<KivoClip>) =>
    projectOfFiles(
      ...(["video", "pip", "pip"] as const).map((kind, index) =>
        track(kind, [{ ...shot(0, VIDEO_MS, fields), id: `layer-${index}` }]),
      ),
    );
  const audio_adjustments = { ...DEFAULT_AUDIO_ADJUSTMENTS, reverb: "distant" };
  const song = sampleClip("song", 0, 20_000, { asset_id: music, audio_adjustments });
  const others = Array.from({ length: 999 }, (_, index) => shot(20_000 + index * 500, 500));
  const oneClip = projectOfFiles(whole);
  const withReverb = projectOfFiles(whole, track("music", [song]));
  const manyClips = projectOfFiles(track("video", [shot(0, 20_000), ...others]));

  await app.page.evaluateOnNewDocument(watchDraws);
  // The same file under another name: the web view keeps what it has read of a file for all the
  // elements that show it, and the bare canvas's seeks would find what the editor's had just read.
  const bareVideo = app.path("bare.mp4");
  linkSync(video, bareVideo);
  const url = await app.page.evaluate((path) => window.kivo.assetUrl(path), bareVideo);

  report("with a reverb on music / bare", await againstBare(withReverb, url), { atLeast: 0.9 });
  report("among 1,000 clips / bare", await againstBare(manyClips, url), { atLeast: 0.8 });
  report("one clip / bare", await againstBare(oneClip, url), { atLeast: 0.9 });
  const [editorSeeks, bareSeeks] = await app.page.evaluate(timeSeeks, scatteredTimes(15), [
    "editor",
    "bare",
  ] as Seeker[]);
  report("bare canvas: paused seek", median(bareSeeks!), { unit: "ms" });
  report("paused seek / bare", median(editorSeeks!) / median(bareSeeks!), { atMost: 1.5 });

  // The settings are taken away with one button and given back by undoing it, while playing.
  const toggled = async (project: KivoProject, clipIds: string[], layers: number) => {
    await openEditor(project);
    for (const clipId of clipIds) {
      // Near its start: the middle of a long clip lies far out of view.
      await app.click(await app.pointOf(clipBlock(clipId), 0.02));
      await inspector.openTab("Visual");
      await inspector.press("Reset Tone");
    }
    const withSettings = async (on: boolean) => {
      for (let step = 0; step < clipIds.length; step++) await app.click(on ? UNDO : REDO);
      return frameRate(PLAY_PAUSE, layers);
    };
    await settle();
    return frameRateRatio(
      () => withSettings(false),
      () => withSettings(true),
    );
  };
  const adjustedOne = await toggled(projectOfFiles(adjusted), ["shot-0"], 1);
  report("one clip with three picture settings / without", adjustedOne, { atLeast: 0.9 });
  const layerIds = ["layer-0", "layer-1", "layer-2"];
  const adjustedLayers = await toggled(stackedOf({ video_adjustments }), layerIds, 3);
  report("three layers with three picture settings / without", adjustedLayers, { atLeast: 0.7 });

  // As cameras and phones write them, with sound.
  const camera = async (name: string, source: string, seconds: number, args: string) => {
    const input = ["-f", "lavfi", "-i", source, "-f", "lavfi", "-i", "sine=440"];
    const path = app.path(name);
    await ffmpeg(...input, "-pix_fmt", "yuv420p", "-t", seconds, ...args.split(" "), path);
    return path;
  };
  const h264 = "-c:v libx264 -preset veryfast -g 60 -c:a aac";
  const city = "testsrc2=s=1920x1080:r=30";
  await playingAgainstPlain(
    await camera("main.mp4", city, 60, h264),
    await camera("inset.mp4", "testsrc=s=1920x1080:r=30", 60, h264),
  );
  const phone = `${city},setpts='(N/30+0.012*sin(N*1.7))/TB'`;
  const hevc = "-c:v libx265 -preset ultrafast -tag:v hvc1 -x265-params log-level=error -c:a aac";
  const mts = "-c:v libx264 -preset veryfast -c:a ac3 -f mpegts";
  const camera264 = await camera("camera.mp4", city, 21, h264);
  const phone264 = await camera("phone.mp4", phone, 21, `${h264} -fps_mode vfr`);
  const camera265 = await camera("camera.mov", city, 21, hevc);
  const cameraTs = await camera("camera.mts", "testsrc2=s=1920x1080:r=50", 21, mts);
  const copy = (inputPath: string) => app.invoke<string>("ffmpeg_make_preview_copy", { inputPath });
  const reversed = await app.invoke<MediaFileResult>("ffmpeg_reverse_video", {
    inputPath: camera264,
  });
  await seeksAgainstPlain([
    { name: "H.264", file: camera264, shown: camera264 },
    { name: "variable frame rate", file: phone264, shown: phone264 },
    { name: "an HEVC copy", file: camera265, shown: await copy(camera265) },
    { name: "an MPEG-TS copy", file: cameraTs, shown: await copy(cameraTs) },
    { name: "a reversed clip", file: reversed.path, shown: reversed.path },
  ]);

  const cuts = Array.from({ length: VIDEO_MS / 5000 }, (_, index) => shot(index * 5000, 5000));
  await openEditor(projectOfFiles(track("video", cuts)));
  const megabytesAfter = async (seeks: number, playMs: number) => {
    await app.page.evaluate(timeSeeks, [...scatteredTimes(seeks - 1), 0], ["editor"] as Seeker[]);
    await whilePlaying(PLAY_PAUSE, () => sleep(playMs));
    return rendererMegabytes();
  };
  const warm = await megabytesAfter(200, 120_000);
  report("renderer after 200 seeks and 2 minutes of play", warm, { unit: "MB" });
  report("after half as much again / that", (await megabytesAfter(100, 60_000)) / warm, {
    atMost: 1.1,
  });
} finally {
  await app.dispose();
}
