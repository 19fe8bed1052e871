import { readdirSync } from "node:fs";
import { join } from "node:path";
import { beforeAll, expect, test } from "vitest";
import { DEFAULT_VIDEO_ADJUSTMENTS } from "../../ui/model/constants";
import { sampleClip, sampleTrack as track } from "../../ui/model/samples";
import type { ClipLayout, KivoClip, VideoAdjustments } from "../../ui/model/types";
import { savedProject } from "./support/editor";
import { sharedApp } from "./support/fixture";
import { colorDistance, decodeFrame, makeImage, makeVideo, type Rgb } from "./support/media";
import { PLAY_PAUSE, Preview, projectOfFiles } from "./support/preview";
import table from "../documents/picture-settings.json";

const app = sharedApp({ maximized: true });
const preview = new Preview(app);

const FULL = { x: 0, y: 0, w: 1, h: 1 };
const RED: Rgb = [255, 0, 0];
const BLUE: Rgb = [0, 0, 255];
const WHITE: Rgb = [255, 255, 255];
const BLACK: Rgb = [0, 0, 0];
const BARS: Rgb = [30, 30, 30];

const files = { counter: "", white: "", flag: "" };
/** The counter's frames are greys that rise by a step and start again every 30 frames. */
const counterFrame = (frame: number) => Array(3).fill(((frame % 30) * 7 * 255) / 219) as Rgb;

beforeAll(async () => {
  const counter = "color=s=64x36:r=30,geq=lum='16+7*mod(N,30)':cb=128:cr=128";
  files.counter = await makeVideo(app.path("counter.mp4"), { video: counter, seconds: 4 });
  files.white = await makeVideo(app.path("it's #1 100%.mp4"), { video: "color=white:s=64x36" });
  const redCorner = "color=blue:s=320x180,format=rgb24,drawbox=0:0:160:90:red:fill";
  files.flag = await makeImage(app.path("flag.png"), redCorner);
});

const clip = (file: string, startMs: number, durationMs: number, fields: Partial<KivoClip> = {}) =>
  sampleClip(`${file}@${startMs}`, startMs, durationMs, {
    asset_id: file,
    layout: FULL,
    ...fields,
  });

const expectPixel = (color: Rgb, x = 0.5, y = 0.5, message = "") =>
  expect
    .poll(
      async () => {
        const pixel = await preview.pixel(x, y);
        return colorDistance(pixel, color) <= 3 ? color : pixel;
      },
      { message },
    )
    .toEqual(color);

const button = (title: string) => `.preview-icon-btn[title="${title}"]`;

/** Runs in the page: starts a seek, and has the canvas redrawn at once, before it is likely to end. */
async function redDuringSeek(timeMs: number) {
  const slider = document.querySelector<HTMLInputElement>(".preview-progress-row input")!;
  slider.valueAsNumber = timeMs;
  slider.dispatchEvent(new Event("input", { bubbles: true }));
  document.querySelectorAll<HTMLElement>(".player-dropdown-trigger")[1]!.click();
  await Promise.resolve();
  // Closing the ratio menu takes its outline away.
  document.querySelectorAll<HTMLElement>(".player-dropdown-trigger")[1]!.click();
  const canvas = document.querySelector<HTMLCanvasElement>(".preview-video")!;
  const copy = document.createElement("canvas").getContext("2d")!;
  copy.drawImage(canvas, -canvas.width / 2, -canvas.height / 2);
  return copy.getImageData(0, 0, 1, 1).data[0];
}

test("seeks and steps show the exact source frame, across cuts and at any clip speed", async () => {
  const video = track("video", [
    clip(files.counter, 0, 1000),
    clip(files.counter, 1000, 500, { in_ms: 1100, speed: 2 }),
    clip(files.flag, 1500, 500),
    clip(files.white, 2000, 1000),
  ]);
  await preview.open(projectOfFiles(video));
  await preview.seek(800);
  await expectPixel(counterFrame(24));

  // Frames 25 to 29, then past the cut every second frame from 33.
  for (const frame of [25, 26, 27, 28, 29, 33, 35, 37]) {
    await app.click(button("Next Frame"));
    await expectPixel(counterFrame(frame), 0.5, 0.5, `frame ${frame}`);
  }
  await app.click(button("Previous Frame"));
  await expectPixel(counterFrame(35));
  // At 1.3 s the sped-up clip shows frame 51. The media thread may already have handed that frame
  // over by the time of the redraw; either frame will do, but never a blank canvas.
  const redrawn = await app.page.evaluate(redDuringSeek, 1300);
  const nearest = Math.min(...[35, 51].map((frame) => Math.abs(redrawn! - counterFrame(frame)[0])));
  expect(nearest).toBeLessThan(4);
  await preview.seek(1500);
  await expectPixel(RED, 0.25, 0.25);
  await app.click(await app.pointOf(".preview-progress-row .styled-slider", 0.85));
  await expectPixel(WHITE);

  await preview.seek(500);
  for (const [text, key] of [
    ["00:00:01:00", "Escape"],
    ["00:00:09:00", "Return"],
    ["00:01", "Return"],
  ] as const) {
    await app.fill(".preview-time-field", text);
    await app.press(key);
    expect(await preview.timeMs()).toBe(500);
  }
});

test("playing runs across cuts at the chosen speed, pauses on its frame and ends at the end", async () => {
  const video = track("video", [
    clip(files.counter, 0, 500),
    clip(app.writeFile("broken.mp4", "not a video"), 500, 200),
    clip(app.path("missing.png"), 700, 200),
    // Far longer than its source, whose last frame it holds.
    clip(files.white, 900, 599_100),
  ]);
  await preview.open(projectOfFiles(video));
  await app.click(PLAY_PAUSE);
  await expect.poll(() => preview.timeMs()).toBeGreaterThan(4000);
  await expectPixel(WHITE);

  await preview.choose(1, "4.00x");
  const [fromMs, startedMs] = [await preview.timeMs(), performance.now()];
  const speed = async () => ((await preview.timeMs()) - fromMs) / (performance.now() - startedMs);
  await expect.poll(() => preview.timeMs()).toBeGreaterThan(fromMs + 4000);
  await expect.poll(speed).toBeCloseTo(4, 0);

  await preview.seek(598_000);
  await expect.poll(() => preview.timeMs()).toBe(600_000);
  await expectPixel(BLACK);

  await preview.open(projectOfFiles(track("video", [clip(files.counter, 0, 4000)])));
  await preview.choose(1, "0.25x");
  await app.click(PLAY_PAUSE);
  await expect.poll(async () => (await preview.pixel())[0]).toBeGreaterThan(20);
  await app.click(PLAY_PAUSE);
  const pausedMs = await app.page.$eval("input.styled-slider", (slider) => slider.valueAsNumber);
  const frameAt = async () => Math.round((await preview.pixel())[0] / counterFrame(1)[0]);
  const near = [0, 2].map((slackMs) => Math.floor((pausedMs + slackMs) * 0.03) % 30);
  await expect.poll(frameAt).toBeOneOf(near);
  await app.click(button("Stop"));
  await expect.poll(() => preview.timeMs()).toBe(0);
  await expectPixel(BLACK);
});

test("layers stack with their place, flips, rotation and opacity; a saved work shows them", async () => {
  const flag = (id: string, layout: ClipLayout, hidden = false) =>
    track("pip", [clip(files.flag, 0, 1000, { id, layout })], { hidden });
  const box = (x: number, y: number) => ({ x, y, w: 0.225, h: 0.4 });
  const project = projectOfFiles(
    track("video", [clip(files.white, 0, 1000)], { muted: true }),
    flag("mirrored", { ...box(0, 0), scaleX: -1 }),
    flag("turned", { ...box(0.3, 0), rotation: Math.PI / 2, scaleY: -1 }),
    flag("faint", { ...box(0.6, 0), opacity: 0.5 }),
    flag("overhanging", box(-0.1, 0.8)),
    flag("hidden", FULL, true),
    track("pip", [clip(files.counter, 0, 1000, { layout: box(0.7, 0.3) })]),
  );
  await preview.open(project);
  for (const [color, x, y] of [
    [WHITE, 0.5, 0.7],
    [BLUE, 0.05, 0.1],
    [RED, 0.17, 0.1],
    [RED, 0.35, 0.1],
    [BLUE, 0.47, 0.1],
    [[255, 127, 127], 0.65, 0.1],
    [BLACK, 0.75, 0.35],
    [BLUE, 0.05, 0.9],
    [BARS, 0.05, 1.03],
  ] as [Rgb, number, number][]) {
    await expectPixel(color, x, y, `at ${x}, ${y}`);
  }

  await savedProject(app);
  const covers = join(app.dataFolder, "covers");
  const coverCentre = async () => {
    const { width, height, pixel } = await decodeFrame(join(covers, readdirSync(covers)[0]!));
    return pixel(width / 2, height * 0.6);
  };
  await expect.poll(async () => colorDistance(await coverCentre(), WHITE)).toBeLessThan(4);
});

test("the ratio menu reframes the picture, and fullscreen fills the screen", async () => {
  await preview.open(projectOfFiles(track("video", [clip(files.white, 0, 1000)])));
  await expectPixel(WHITE, 0.1, 0.5);
  await preview.choose(2, "9:16 (Phone)");
  await expectPixel(BARS, 0.1, 0.5);
  await expectPixel(BLACK, 0.5, 0.1);
  await expectPixel(WHITE);

  const canvasWidth = () => app.page.$eval("canvas.preview-video", (canvas) => canvas.width);
  const inPane = await canvasWidth();
  await app.click(button("Fullscreen"));
  await expect.poll(canvasWidth).toBe(1920);
  await expectPixel(WHITE);
  await app.click(`.app-fullscreen ${button("Fullscreen")}`);
  await expect.poll(canvasWidth).toBe(inPane);
});

const adjusted = (file: string, index: number, settings: Partial<VideoAdjustments>) =>
  clip(file, index * 100, 100, {
    video_adjustments: { ...DEFAULT_VIDEO_ADJUSTMENTS, ...settings },
  });

/** In the page: keeps the canvas that the colour filters draw into, before any is made. */
function keepFilterCanvas() {
  const { prototype } = HTMLCanvasElement;
  const original = prototype.getContext;
  function getContext(this: HTMLCanvasElement, kind: string, options: unknown) {
    if (kind === "webgl2") window.filterCanvas = this;
    return original.call(this, kind, options);
  }
  Object.assign(prototype, { getContext });
}

declare global {
  interface Window {
    filterCanvas?: HTMLCanvasElement;
  }
}

/** What the colour filters made of the last picture, at these pixels from its top left corner. */
const filtered = (points: [x: number, y: number][]) =>
  app.page.evaluate((points) => {
    const canvas = window.filterCanvas;
    if (!canvas) return [];
    const copy = document.createElement("canvas");
    [copy.width, copy.height] = [canvas.width, canvas.height];
    const ctx = copy.getContext("2d")!;
    ctx.drawImage(canvas, 0, 0);
    return points.map(([x, y]) => [...ctx.getImageData(x, y, 1, 1).data.slice(0, 3)] as Rgb);
  }, points);

/** Polls until the filters give these colours there, each channel within `tolerance`. */
const expectFiltered = (points: [number, number][], colours: Rgb[], message: string) =>
  expect
    .poll(
      async () => {
        const found = await filtered(points);
        const near = found.every((pixel, i) => colorDistance(pixel, colours[i]!) <= 2);
        return found.length === colours.length && near ? colours : found;
      },
      { message },
    )
    .toEqual(colours);

test("the filters give the colours and the edges of the table that the export shares", async () => {
  await app.page.evaluateOnNewDocument(keepFilterCanvas);
  // The input colours side by side, in stripes as wide as a quarter of the picture.
  const stripes = (channel: number) =>
    table.inputs.reduceRight(
      (rest, colour, i) => `if(lt(X,${40 * (i + 1)}),${colour[channel]},${rest})`,
      "0",
    );
  const source = `color=s=160x96,format=gbrp,geq=r='${stripes(0)}':g='${stripes(1)}':b='${stripes(2)}'`;
  const swatches = await makeImage(app.path("swatches.png"), source);
  const { edge } = table;
  const level = `if(lt(X,${edge.column}),${edge.dark},${edge.bright})`;
  const [width, height] = edge.size;
  const step = `color=s=${width}x${height},format=rgb24,geq=r='${level}':g='${level}':b='${level}'`;
  const edgeImage = await makeImage(app.path("edge.png"), step);
  const video = track("video", [
    ...table.cases.map(({ settings }, index) => adjusted(swatches, index, settings)),
    ...edge.cases.map(({ sharpness }, index) =>
      adjusted(edgeImage, table.cases.length + index, { sharpness }),
    ),
  ]);
  await preview.open(projectOfFiles(video));

  const centres = table.inputs.map((_, i): [number, number] => [20 + 40 * i, 48]);
  for (const [index, { settings, colours }] of table.cases.entries()) {
    // The filters hand a picture without settings on as it is.
    if (Object.keys(settings).length === 0) continue;
    await preview.seek(index * 100);
    await expectFiltered(centres, colours as Rgb[], JSON.stringify(settings));
  }
  const columns = [-3, -2, -1, 0, 1, 2].map((offset): [number, number] => [
    edge.column + offset,
    20,
  ]);
  for (const [index, { sharpness, columns: levels }] of edge.cases.entries()) {
    await preview.seek((table.cases.length + index) * 100);
    const greys = levels.map((level) => [level, level, level] as Rgb);
    await expectFiltered(columns, greys, `sharpness ${sharpness}`);
  }
});

test("an adjusted picture stays upright and transparent", async () => {
  const holed = "color=s=64x36,format=rgba,geq=r=255:g=0:b=0:a='255*lt(Y,18)'";
  const topHalf = await makeImage(app.path("top-half.png"), holed);
  const video = track("video", [adjusted(files.white, 0, { exposure: 50 })]);
  const pip = track("pip", [adjusted(topHalf, 0, { brightness: 150, sharpness: 150 })]);
  await preview.open(projectOfFiles(video, pip));
  await expectPixel([255, 128, 128], 0.5, 0.2);
  await expectPixel([128, 128, 128], 0.5, 0.8);
});

test("without WebGL2 the pictures show unadjusted", async () => {
  await app.page.evaluateOnNewDocument(() => {
    const { prototype } = HTMLCanvasElement;
    const original = prototype.getContext;
    function getContext(this: HTMLCanvasElement, kind: string, options: unknown) {
      return kind === "webgl2" ? null : original.call(this, kind, options);
    }
    Object.assign(prototype, { getContext });
  });
  await preview.open(projectOfFiles(track("video", [adjusted(files.white, 0, { exposure: 50 })])));
  await expectPixel(WHITE);
});
