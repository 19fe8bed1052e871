// The preview against a bare page in the same web view that only draws the same 1080p video into a
// canvas of the same size.
import { readFileSync } from "node:fs";
import { setTimeout as sleep } from "node:timers/promises";
import { DEFAULT_AUDIO_ADJUSTMENTS, DEFAULT_VIDEO_ADJUSTMENTS } from "../../ui/model/constants";
import { sampleClip, sampleTrack as track } from "../../ui/model/samples";
import type { KivoClip, KivoProject } from "../../ui/model/types";
import { App } from "../e2e/support/app";
import { ffmpeg, makeAudio, makeVideo } from "../e2e/support/media";
import { PLAY_PAUSE, Preview, projectOfFiles } from "../e2e/support/preview";
import { waitFor } from "../e2e/support/system";
import { median, report } from "./support/report";

declare global {
  interface Window {
    /** Told of each video that is drawn into the visible canvas. */
    onVideoDrawn?: (video: HTMLVideoElement) => void;
    seekTo: (timeMs: number) => void;
  }
}

const VIDEO_MS = 140_000;
const ROUNDS = 3;
const PLAY_MS = 4000;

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

async function buildBarePage(url: string, width: number, height: number) {
  const canvas = Object.assign(document.createElement("canvas"), { width, height });
  const video = Object.assign(document.createElement("video"), { crossOrigin: "", src: url });
  document.body.replaceChildren(canvas);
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
  window.seekTo = (timeMs) => (video.currentTime = timeMs / 1000);
  await new Promise((resolve) => (video.onloadeddata = resolve));
}

function seekByProgressSlider() {
  const slider = document.querySelector<HTMLInputElement>(".preview-progress-row input")!;
  window.seekTo = (timeMs) => {
    slider.valueAsNumber = timeMs;
    slider.dispatchEvent(new Event("input", { bubbles: true }));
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

/** For each time, how long it takes until its frame is on the screen. */
async function timeSeeks(timesMs: number[]) {
  const tookMs = [];
  for (const timeMs of timesMs) {
    const startMs = performance.now();
    await new Promise((resolve) => {
      window.onVideoDrawn = (video) => video.seeking || requestAnimationFrame(resolve);
      window.seekTo(timeMs);
    });
    tookMs.push(performance.now() - startMs);
    await new Promise((resolve) => setTimeout(resolve, 60));
  }
  window.onVideoDrawn = undefined;
  return tookMs;
}

const scatteredTimes = (count: number) =>
  Array.from({ length: count }, (_, index) => ((index + 1) * 37_313) % VIDEO_MS);

const app = await App.launch({ maximized: true });
const preview = new Preview(app);

async function openEditor(project: KivoProject) {
  await preview.open(project);
  await app.page.evaluate(seekByProgressSlider);
  await waitFor("the first frame", async () => (await preview.pixel()).some(Boolean));
}

async function openBarePage(url: string, [width, height]: [number, number]) {
  await app.page.setJavaScriptEnabled(false);
  await app.page.reload();
  await app.page.setJavaScriptEnabled(true);
  await app.page.evaluate(watchDraws);
  await app.page.evaluate(buildBarePage, url, width, height);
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

const seekMs = async (count = 15) =>
  median(await app.page.evaluate(timeSeeks, scatteredTimes(count)));

/** The private memory of the process that runs the page, once its garbage is collected. */
async function rendererMegabytes() {
  await (await app.page.createCDPSession()).send("HeapProfiler.collectGarbage");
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
  // One setting in each of three passes of the colour filters.
  const video_adjustments = {
    ...DEFAULT_VIDEO_ADJUSTMENTS,
    brightness: 120,
    temperature: 130,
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
  const url = await app.page.evaluate((path) => window.kivo.assetUrl(path), video);

  // Taking turns spreads the machine's changing load over all the contenders.
  type Figure = "one" | "seek" | "reverb" | "many" | "bare" | "bareSeek";
  const rounds: Record<Figure | "adjusted" | "stacked" | "stackedAdjusted", number>[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    await openEditor(projectOfFiles(adjusted));
    const adjustedOne = await frameRate();
    await openEditor(stackedOf({}));
    const stacked = await frameRate(PLAY_PAUSE, 3);
    await openEditor(stackedOf({ video_adjustments }));
    const stackedAdjusted = await frameRate(PLAY_PAUSE, 3);
    await openEditor(withReverb);
    const reverb = await frameRate();
    await openEditor(manyClips);
    const many = await frameRate();
    await openEditor(oneClip);
    const [one, seek] = [await frameRate(), await seekMs()];
    const size = await app.page.$eval("canvas.preview-video", (canvas): [number, number] => [
      canvas.width,
      canvas.height,
    ]);
    await openBarePage(url, size);
    rounds.push({
      adjusted: adjustedOne,
      stacked,
      stackedAdjusted,
      one,
      seek,
      reverb,
      many,
      bare: await frameRate("canvas"),
      bareSeek: await seekMs(),
    });
  }
  const middle = (figure: (round: (typeof rounds)[number]) => number) => median(rounds.map(figure));
  report(
    "bare page: frame rate",
    middle(({ bare }) => bare),
    { unit: "frames/s" },
  );
  report(
    "one clip / bare",
    middle(({ one, bare }) => one / bare),
    { atLeast: 0.9 },
  );
  report(
    "with a reverb on music / bare",
    middle(({ reverb, bare }) => reverb / bare),
    { atLeast: 0.9 },
  );
  report(
    "among 1,000 clips / bare",
    middle(({ many, bare }) => many / bare),
    { atLeast: 0.8 },
  );
  report(
    "one clip with three picture settings / without",
    middle(({ adjusted, one }) => adjusted / one),
    { atLeast: 0.9 },
  );
  report(
    "three layers: frame rate of each",
    middle(({ stacked }) => stacked),
    { unit: "frames/s" },
  );
  report(
    "three layers with three picture settings / without",
    middle(({ stacked, stackedAdjusted }) => stackedAdjusted / stacked),
    { atLeast: 0.7 },
  );
  report(
    "bare page: paused seek",
    middle(({ bareSeek }) => bareSeek),
    { unit: "ms" },
  );
  report(
    "paused seek / bare",
    middle(({ seek, bareSeek }) => seek / bareSeek),
    { atMost: 1.5 },
  );

  const cuts = Array.from({ length: VIDEO_MS / 5000 }, (_, index) => shot(index * 5000, 5000));
  await openEditor(projectOfFiles(track("video", cuts)));
  const megabytesAfter = async (seeks: number, playMs: number) => {
    await app.page.evaluate(timeSeeks, [...scatteredTimes(seeks - 1), 0]);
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
