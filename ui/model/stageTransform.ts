import { FALLBACK_TEXT_BOX } from "./constants";
import { toDegrees, toRadians, wrapDegrees } from "./math";
import { clipAt } from "./project";
import {
  add,
  boundsOf,
  centreOf,
  type Frame,
  frameToLayout,
  layoutToFrame,
  rectAround,
  rotate,
  subtract,
  textClipRect,
} from "./stage";
import { isVerticalText, textStyleOf } from "./textStyle";
import type { ClipLayout, KivoProject, Point, Rect } from "./types";

/** Clockwise from the top, 45 degrees apart. */
export const RESIZE_HANDLES = ["n", "ne", "e", "se", "s", "sw", "w", "nw"] as const;
export const CORNER_HANDLES = ["nw", "ne", "sw", "se"] as const;

export type ResizeHandle = (typeof RESIZE_HANDLES)[number];
export type Handle = ResizeHandle | "move" | "rotate";

const DRAG_START_THRESHOLD_PX = 5;
const ROTATION_SNAP_DEG = 15;
const MIN_TRANSFORM_SIZE_PX = 20;

/** A clip that can be picked and transformed in the preview. */
export interface TransformTarget {
  id: string;
  isText: boolean;
  layout: ClipLayout;
  rectPx: Frame;
  /** The logical viewport that `rectPx` was worked out in. */
  normBasis: Rect;
}

/** A pressed handle and where the pointer has taken it, in pixels of the stage. */
export interface HandleDrag {
  handle: Handle;
  from: Point;
  to: Point;
  /** Rotation goes in steps. */
  snap: boolean;
}

/** The pictures and texts under the playhead, the lowest first. */
export const collectTransformTargets = (project: KivoProject, viewport: Rect, timeMs: number) =>
  project.timeline.tracks.flatMap((track): TransformTarget[] => {
    const isText = track.kind === "text";
    if (!isText && track.kind !== "video" && track.kind !== "pip") return [];
    const clip = clipAt(track, timeMs);
    const layout = clip?.layout ?? (isText ? FALLBACK_TEXT_BOX : undefined);
    if (!clip || !layout) return [];
    const rectPx = (isText ? textClipRect : layoutToFrame)(layout, viewport);
    return [{ id: clip.id, isText, layout, rectPx, normBasis: viewport }];
  });

/** The topmost clip at a point of the stage. */
export function hitTestClipAt(targets: TransformTarget[], point: Point): string | undefined {
  const hits = targets.filter(({ rectPx }) => {
    const { x, y } = rotate(subtract(point, centreOf(rectPx)), -rectPx.rotation);
    return Math.abs(x) <= rectPx.w / 2 && Math.abs(y) <= rectPx.h / 2;
  });
  return hits.at(-1)?.id;
}

export const isRotatable = ({ isText, layout }: TransformTarget) =>
  !(isText && isVerticalText(layout));

export const exceedsDragThreshold = ({ from, to }: HandleDrag) =>
  Math.max(Math.abs(to.x - from.x), Math.abs(to.y - from.y)) > DRAG_START_THRESHOLD_PX;

/** The arrow that points along a handle's side of a rotated frame. */
export function resizeCursorForHandle(handle: ResizeHandle, rotationRad: number) {
  const degrees = wrapDegrees(RESIZE_HANDLES.indexOf(handle) * 45 + toDegrees(rotationRad));
  const cursors = ["ns-resize", "nesw-resize", "ew-resize", "nwse-resize"];
  return cursors[Math.round(degrees / 45) % cursors.length] ?? "move";
}

/** Which way a handle lies from its frame's centre: -1, 0 or 1 on each axis. */
export const handleDirection = (handle: ResizeHandle): Point => ({
  x: Number(handle.includes("e")) - Number(handle.includes("w")),
  y: Number(handle.includes("s")) - Number(handle.includes("n")),
});

const isCorner = (handle: Handle) => CORNER_HANDLES.some((corner) => corner === handle);

function rotationAfter(start: number, centre: Point, { from, to, snap }: HandleDrag) {
  const angleOf = ({ x, y }: Point) => Math.atan2(y - centre.y, x - centre.x);
  const rotation = start + angleOf(to) - angleOf(from);
  const step = toRadians(ROTATION_SNAP_DEG);
  return snap ? Math.round(rotation / step) * step : rotation;
}

/** The side or corner opposite the handle stays where it is; a corner keeps the proportions. */
function resizeFrame(start: Frame, handle: ResizeHandle, travel: Point): Frame {
  const direction = handleDirection(handle);
  const along = rotate(travel, -start.rotation);
  let w = start.w + direction.x * along.x;
  let h = start.h + direction.y * along.y;
  const aspect = start.w / start.h;
  if (isCorner(handle) && aspect > 0 && Number.isFinite(aspect)) {
    if (Math.abs(w - start.w) >= Math.abs(h - start.h) * aspect) h = w / aspect;
    else w = h * aspect;
  }
  w = Math.max(w, MIN_TRANSFORM_SIZE_PX);
  h = Math.max(h, MIN_TRANSFORM_SIZE_PX);
  const shift = { x: (direction.x * (w - start.w)) / 2, y: (direction.y * (h - start.h)) / 2 };
  const centre = add(centreOf(start), rotate(shift, start.rotation));
  return { ...rectAround(centre, w, h), rotation: start.rotation };
}

/** A single clip's frame as a drag leaves it. */
export function dragFrame(start: Frame, drag: HandleDrag): Frame {
  const travel = subtract(drag.to, drag.from);
  if (drag.handle === "move") return { ...start, ...add(start, travel) };
  if (drag.handle !== "rotate") return resizeFrame(start, drag.handle, travel);
  return { ...start, rotation: rotationAfter(start.rotation, centreOf(start), drag) };
}

/** A target's layout with its box put at `frame`. */
export const layoutAtFrame = (target: TransformTarget, frame: Frame): ClipLayout => ({
  ...target.layout,
  ...frameToLayout(frame, target.normBasis),
});

/** The layout to commit for a single clip. A text stops sizing itself, and a corner scales it. */
export function dragLayout(target: TransformTarget, drag: HandleDrag): ClipLayout {
  const frame = dragFrame(target.rectPx, drag);
  const layout = layoutAtFrame(target, frame);
  if (!target.isText) return layout;
  if (isCorner(drag.handle)) {
    const factor = target.rectPx.w ? frame.w / target.rectPx.w : 1;
    layout.fontSize = Math.max(1, textStyleOf(layout).fontSize * factor);
  }
  return { ...layout, referenceHeight: target.normBasis.h, autoSize: false };
}

export const computeGroupBounds = (targets: TransformTarget[]): Frame => ({
  ...boundsOf(targets.map((target) => target.rectPx)),
  rotation: 0,
});

/** A member of a group, or the group's own frame, as a drag of the group's `bounds` leaves it. */
export function dragGroupFrame(start: Frame, bounds: Rect, drag: HandleDrag): Frame {
  if (drag.handle === "move") return dragFrame(start, drag);
  const pivot = centreOf(bounds);
  const distanceOf = ({ x, y }: Point) => Math.hypot(x - pivot.x, y - pivot.y);
  const rotates = drag.handle === "rotate";
  const turn = rotates ? rotationAfter(0, pivot, drag) : 0;
  const scale = rotates ? 1 : distanceOf(drag.to) / Math.max(1, distanceOf(drag.from));
  const offset = subtract(centreOf(start), pivot);
  const centre = add(pivot, rotate({ x: offset.x * scale, y: offset.y * scale }, turn));
  return {
    ...rectAround(centre, start.w * scale, start.h * scale),
    rotation: start.rotation + turn,
  };
}
