import { isVerticalText } from "./textStyle";
import type { ClipLayout, Point, Rect } from "./types";

/** A rectangle in CSS pixels of the preview's stage, turned clockwise about its centre. */
export interface Frame extends Rect {
  rotation: number;
}

export const EMPTY_RECT: Rect = { x: 0, y: 0, w: 0, h: 0 };

export const hasArea = (rect: Rect) => rect.w > 0 && rect.h > 0;

export const sameRect = (a: Rect, b: Rect) =>
  a.x === b.x && a.y === b.y && a.w === b.w && a.h === b.h;

export const centreOf = ({ x, y, w, h }: Rect): Point => ({ x: x + w / 2, y: y + h / 2 });

export const rectAround = (centre: Point, w: number, h: number): Rect => ({
  x: centre.x - w / 2,
  y: centre.y - h / 2,
  w,
  h,
});

export const add = (a: Point, b: Point): Point => ({ x: a.x + b.x, y: a.y + b.y });

export const subtract = (a: Point, b: Point): Point => ({ x: a.x - b.x, y: a.y - b.y });

export function rotate({ x, y }: Point, radians: number): Point {
  const [cos, sin] = [Math.cos(radians), Math.sin(radians)];
  return { x: x * cos - y * sin, y: x * sin + y * cos };
}

/** The largest rectangle of that ratio in the middle of `area`. */
export function letterbox(area: Rect, ratio: number): Rect {
  const [w, h] = ratio > area.w / area.h ? [area.w, area.w / ratio] : [area.h * ratio, area.h];
  return rectAround(centreOf(area), w, h);
}

/** The smallest upright rectangle that holds all the frames. */
export function boundsOf(frames: Frame[]): Rect {
  const boxes = frames.map((frame) => {
    const [cos, sin] = [Math.abs(Math.cos(frame.rotation)), Math.abs(Math.sin(frame.rotation))];
    const { w, h } = frame;
    return rectAround(centreOf(frame), w * cos + h * sin, w * sin + h * cos);
  });
  const x = Math.min(...boxes.map((box) => box.x));
  const y = Math.min(...boxes.map((box) => box.y));
  const right = Math.max(...boxes.map((box) => box.x + box.w));
  const bottom = Math.max(...boxes.map((box) => box.y + box.h));
  return { x, y, w: right - x, h: bottom - y };
}

export function intersect(a: Rect, b: Rect): Rect {
  const [x, y] = [Math.max(a.x, b.x), Math.max(a.y, b.y)];
  return { x, y, w: Math.min(a.x + a.w, b.x + b.w) - x, h: Math.min(a.y + a.h, b.y + b.h) - y };
}

export const layoutToFrame = (layout: ClipLayout, viewport: Rect): Frame => ({
  x: viewport.x + layout.x * viewport.w,
  y: viewport.y + layout.y * viewport.h,
  w: layout.w * viewport.w,
  h: layout.h * viewport.h,
  rotation: layout.rotation ?? 0,
});

export const frameToLayout = (frame: Frame, viewport: Rect): ClipLayout => ({
  x: (frame.x - viewport.x) / viewport.w,
  y: (frame.y - viewport.y) / viewport.h,
  w: frame.w / viewport.w,
  h: frame.h / viewport.h,
  rotation: frame.rotation,
});

/** Vertical text is never shown rotated. */
export const textClipRect = (layout: ClipLayout, viewport: Rect) =>
  layoutToFrame(isVerticalText(layout) ? { ...layout, rotation: 0 } : layout, viewport);
