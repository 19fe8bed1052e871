import { expect } from "vitest";
import type { KivoProject } from "../../../ui/model/types";
import type { App } from "./app";
import { ffmpeg } from "./media";
import { recordMessages } from "./messages";
import { Preview } from "./preview";
import { runProgram } from "./system";

export interface Size {
  width: number;
  height: number;
}

export interface Frame extends Size {
  rgb: Buffer;
}

const FPS = 30;
const RAW = ["-f", "rawvideo", "-pix_fmt", "rgb24", "-"];

/** Exports a project, and gives the frames of these numbers, which must ascend. */
export async function exportedFrames(app: App, project: KivoProject, size: Size, at: number[]) {
  const config = { ...size, output_path: app.path("exported.mp4"), fps: FPS, crf: 12 };
  await recordMessages(app);
  await app.invoke("export_video", { project, config });
  await app.acceptDialog();
  const message = await app.page.evaluate(() => window.shownMessages.at(-1));
  expect(message).toBe("Export completed.");
  // As a player shows them: FFmpeg's quick conversion to RGB comes out a level or two dark.
  const select =
    `select='${at.map((frame) => `eq(n,${frame})`).join("+")}',` +
    "scale=flags=accurate_rnd+full_chroma_int";
  const all = await ffmpeg("-i", config.output_path, "-vf", select, "-vsync", "vfr", ...RAW);
  const bytes = size.width * size.height * 3;
  if (all.length !== at.length * bytes) throw new Error("The export lacks frames");
  return at.map((_, i): Frame => ({ ...size, rgb: all.subarray(i * bytes, (i + 1) * bytes) }));
}

/** Through the progress slider, which is much quicker than typing a time. */
export async function showFrame(app: App, frame: number) {
  await app.page.$eval(
    ".preview-progress-row input",
    (slider, timeMs) => {
      slider.valueAsNumber = timeMs;
      slider.dispatchEvent(new Event("input", { bubbles: true }));
    },
    Math.ceil((frame * 1000) / FPS),
  );
  await app.painted();
}

/**
 * The project's canvas as it is on the screen, texts included, brought to this size; as large as
 * it is shown without one.
 */
export async function previewedFrame(app: App, size?: Size): Promise<Frame> {
  const { x, y, w, h } = await new Preview(app).viewport(size ? size.width / size.height : 16 / 9);
  const origin = await app.desktop.bounds(app.window);
  const [left, top] = [Math.round(origin.x + x), Math.round(origin.y + y)];
  const shown = { width: Math.round(w), height: Math.round(h) };
  const area = ["-draw_mouse", "0", "-video_size", `${shown.width}x${shown.height}`];
  const screen = ["-f", "x11grab", ...area, "-i", `${app.desktop.env.DISPLAY}+${left},${top}`];
  const { width, height } = size ?? shown;
  const one = ["-frames:v", "1", "-s", `${width}x${height}`];
  const args = ["-v", "error", "-probesize", "32", ...screen, ...one, ...RAW];
  return { width, height, rgb: await runProgram("ffmpeg", args, app.desktop.env) };
}

/** In dB. Leaves out a rim, where the preview's canvas blends into the panel around it. */
export function psnr(a: Frame, b: Frame) {
  const rim = 2;
  let [sum, count] = [0, 0];
  for (let y = rim; y < a.height - rim; y++) {
    for (let i = (y * a.width + rim) * 3; i < ((y + 1) * a.width - rim) * 3; i++, count++) {
      sum += (a.rgb[i]! - b.rgb[i]!) ** 2;
    }
  }
  return 10 * Math.log10((255 * 255 * count) / sum);
}

/** The largest difference between the two frames' mean levels of a channel. */
export function meanShift(a: Frame, b: Frame) {
  const means = ({ rgb }: Frame) =>
    [0, 1, 2].map(
      (channel) =>
        rgb.reduce((sum, level, i) => sum + (i % 3 === channel ? level : 0), 0) / (rgb.length / 3),
    );
  const [left, right] = [means(a), means(b)];
  return Math.max(...left.map((mean, channel) => Math.abs(mean - right[channel]!)));
}

/** The edges and the centre of gravity of white glyphs on a dark ground, in percent of the frame. */
export function inkOf({ width, height, rgb }: Frame) {
  const xs: number[] = [];
  const ys: number[] = [];
  for (let pixel = 0; pixel < width * height; pixel++) {
    if (rgb[pixel * 3]! < 150) continue;
    xs.push(((pixel % width) / width) * 100);
    ys.push((Math.floor(pixel / width) / height) * 100);
  }
  if (xs.length === 0) throw new Error("The frame shows no text");
  const spread = (values: number[]) => [
    values.reduce((a, b) => Math.min(a, b)),
    values.reduce((a, b) => a + b) / values.length,
    values.reduce((a, b) => Math.max(a, b)),
  ];
  return [...spread(xs), ...spread(ys)];
}

/** Edges of a frame's pixels of one kind, in fractions of the frame. */
export interface InkBox {
  left: number;
  right: number;
  top: number;
  bottom: number;
}

/** The smallest box that holds every pixel that `isInk` takes, in fractions of the frame. */
export function inkBox(
  { width, height, rgb }: Frame,
  isInk: (r: number, g: number, b: number) => boolean,
): InkBox {
  const box = { left: width, right: 0, top: height, bottom: 0 };
  for (let pixel = 0; pixel < width * height; pixel++) {
    if (!isInk(rgb[pixel * 3]!, rgb[pixel * 3 + 1]!, rgb[pixel * 3 + 2]!)) continue;
    const [x, y] = [pixel % width, Math.floor(pixel / width)];
    box.left = Math.min(box.left, x);
    box.right = Math.max(box.right, x + 1);
    box.top = Math.min(box.top, y);
    box.bottom = Math.max(box.bottom, y + 1);
  }
  if (box.right === 0) throw new Error("The frame shows no such pixels");
  const { left, right, top, bottom } = box;
  return { left: left / width, right: right / width, top: top / height, bottom: bottom / height };
}
