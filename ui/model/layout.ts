import type { ClipLayout, Rect } from "./types";

interface RatioOption {
  label: string;
  value: string;
  icon: string;
  ratio: number;
}

function ratioOption(width: number, height: number, icon: string, use?: string): RatioOption {
  const value = `${width}:${height}`;
  return { label: use ? `${value} (${use})` : value, value, icon, ratio: width / height };
}

export const RATIO_OPTIONS: readonly RatioOption[] = [
  ratioOption(16, 9, "📺", "TV"),
  ratioOption(4, 3, "📺", "Monitor"),
  ratioOption(2, 1, "📺", "Cinema"),
  ratioOption(3, 2, "📷"),
  ratioOption(4, 5, "📱"),
  ratioOption(21, 9, "📺", "Wide"),
  ratioOption(9, 16, "📱", "Phone"),
  ratioOption(5, 8, "📱"),
  ratioOption(2, 3, "📱"),
  ratioOption(3, 4, "📱"),
  ratioOption(6, 7, "📱"),
  ratioOption(1, 1, "🔳", "Square"),
];

export const WIDESCREEN_RATIO = 16 / 9;

const usableRatio = (ratio: number) =>
  Number.isFinite(ratio) && ratio > 0 ? ratio : WIDESCREEN_RATIO;

export const ratioValueToNumber = (value: string) =>
  RATIO_OPTIONS.find((option) => option.value === value)?.ratio ?? WIDESCREEN_RATIO;

/** The canvas of that ratio with the area of 1920 x 1080. */
export function referenceCanvasSize(ratio: number) {
  const width = Math.sqrt(1920 * 1080 * usableRatio(ratio));
  return { width, height: width / usableRatio(ratio) };
}

/** An upright, opaque, unmirrored box of that size in the middle of the canvas. */
export const centredLayout = (w: number, h: number): ClipLayout => ({
  x: (1 - w) / 2,
  y: (1 - h) / 2,
  w,
  h,
  rotation: 0,
  opacity: 1,
  scaleX: 1,
  scaleY: 1,
});

/** How many times wider than the canvas the source is at the same height. */
const relativeWidth = (srcW: number, srcH: number, canvasW: number, canvasH: number) =>
  (srcW * canvasH) / (srcH * canvasW);

/** The whole source inside the canvas. */
export function fitLayoutToCanvas(srcW: number, srcH: number, canvasW = 1920, canvasH = 1080) {
  const width = relativeWidth(srcW, srcH, canvasW, canvasH);
  return width > 1 ? centredLayout(1, 1 / width) : centredLayout(width, 1);
}

/** The source covering the whole canvas. */
export function fillLayoutToCanvas(srcW: number, srcH: number, canvasW = 1920, canvasH = 1080) {
  const width = relativeWidth(srcW, srcH, canvasW, canvasH);
  return width > 1 ? centredLayout(width, 1) : centredLayout(1, 1 / width);
}

/** The whole source inside the centred box of half the canvas's size. */
export function pipLayoutForSource(srcW: number, srcH: number, canvasW = 1920, canvasH = 1080) {
  const { w, h } = fitLayoutToCanvas(srcW, srcH, canvasW, canvasH);
  return centredLayout(w / 2, h / 2);
}

/**
 * Where a picture clip without a layout of its own is shown, as the export places it: the whole
 * source fitted into the canvas on the main track, into the centred half-size box above it.
 */
export function unplacedLayout(
  onMainTrack: boolean,
  srcW: number,
  srcH: number,
  canvasW: number,
  canvasH: number,
) {
  return (onMainTrack ? fitLayoutToCanvas : pipLayoutForSource)(srcW, srcH, canvasW, canvasH);
}

/** Where 16:9 content sits inside a canvas of that ratio. */
function contentRectForRatio(ratio: number): Rect {
  const { x, y, w, h } = fitLayoutToCanvas(WIDESCREEN_RATIO, 1, usableRatio(ratio), 1);
  return { x, y, w, h };
}

/** Keeps a box's shape and its place within the 16:9 content when the canvas ratio changes. */
export function refitLayoutForRatio(layout: ClipLayout, oldRatio: number, newRatio: number) {
  if (usableRatio(oldRatio) === usableRatio(newRatio)) return layout;
  const from = contentRectForRatio(oldRatio);
  const to = contentRectForRatio(newRatio);
  return {
    ...layout,
    x: to.x + ((layout.x - from.x) / from.w) * to.w,
    y: to.y + ((layout.y - from.y) / from.h) * to.h,
    w: (layout.w / from.w) * to.w,
    h: (layout.h / from.h) * to.h,
  };
}
