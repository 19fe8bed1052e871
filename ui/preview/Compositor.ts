import { unplacedLayout, WIDESCREEN_RATIO } from "../model/layout";
import {
  boundsOf,
  centreOf,
  EMPTY_RECT,
  type Frame,
  hasArea,
  intersect,
  layoutToFrame,
  letterbox,
} from "../model/stage";
import type { ClipLayout, KivoClip, Rect } from "../model/types";
import { type Picture, pictureSize, smoothingFor } from "./slots";
import { type Size, WebGLFilterProcessor } from "./WebGLFilterProcessor";

interface Drawable {
  clip: KivoClip;
  picture: Picture;
  onMainTrack: boolean;
}

const MIN_ROTATION = 0.001;
/** Rotated pictures are drawn this much larger and then reduced, which smooths their edges. */
const OVERSAMPLING = 2;

function openContext(canvas: HTMLCanvasElement, settings?: CanvasRenderingContext2DSettings) {
  const ctx = canvas.getContext("2d", settings);
  if (!ctx) throw new Error("The preview needs a 2D canvas");
  return ctx;
}

function place(ctx: CanvasRenderingContext2D, picture: Picture, layout: ClipLayout, frame: Frame) {
  const { x, y } = centreOf(frame);
  ctx.save();
  ctx.globalAlpha = layout.opacity ?? 1;
  ctx.translate(x, y);
  ctx.rotate(frame.rotation);
  ctx.scale(layout.scaleX ?? 1, layout.scaleY ?? 1);
  ctx.drawImage(picture, -frame.w / 2, -frame.h / 2, frame.w, frame.h);
  ctx.restore();
}

/** Draws pictures into the preview canvas. All its rectangles are in CSS pixels. */
export class Compositor {
  aspectRatio: number | null = null;
  /** A ratio to outline over the picture. */
  hoverRatio: number | null = null;
  private readonly ctx: CanvasRenderingContext2D;
  private readonly offscreenCtx = openContext(document.createElement("canvas"));
  private readonly filterProcessor = new WebGLFilterProcessor();
  private readonly background =
    getComputedStyle(document.documentElement).getPropertyValue("--bg-primary").trim() || "#1e1e1e";

  constructor(private readonly canvas: HTMLCanvasElement) {
    this.ctx = openContext(canvas, { alpha: false, desynchronized: true });
  }

  /** The project's canvas within the stage. */
  get logicalViewport(): Rect {
    const { stage } = this;
    return hasArea(stage) ? letterbox(stage, this.aspectRatio ?? WIDESCREEN_RATIO) : EMPTY_RECT;
  }

  /** Leaves only the theme's background. */
  clear() {
    const { ctx, stage } = this;
    ctx.setTransform(pixelRatio(), 0, 0, pixelRatio(), 0, 0);
    ctx.fillStyle = this.background;
    ctx.fillRect(0, 0, stage.w, stage.h);
  }

  /** Draws a frame of `drawables`, the lowest first. */
  draw(drawables: Drawable[]) {
    const { ctx, stage, logicalViewport } = this;
    const viewport = this.aspectRatio ? logicalViewport : stage;
    this.clear();
    ctx.save();
    ctx.fillStyle = "black";
    ctx.fillRect(viewport.x, viewport.y, viewport.w, viewport.h);
    ctx.beginPath();
    ctx.rect(viewport.x, viewport.y, viewport.w, viewport.h);
    ctx.clip();
    for (const drawable of drawables) this.drawClip(drawable, viewport, logicalViewport);
    ctx.restore();

    if (!this.hoverRatio) return;
    const outline = letterbox(stage, this.hoverRatio);
    ctx.strokeStyle = "white";
    ctx.lineWidth = 2;
    ctx.strokeRect(outline.x, outline.y, outline.w, outline.h);
  }

  private get stage(): Rect {
    return {
      x: 0,
      y: 0,
      w: this.canvas.width / pixelRatio(),
      h: this.canvas.height / pixelRatio(),
    };
  }

  private drawClip(drawable: Drawable, viewport: Rect, logicalViewport: Rect) {
    const { clip, picture } = drawable;
    const adjustments = clip.video_adjustments;
    const layout = clip.layout ?? this.unplaced(drawable, logicalViewport);
    if (!layout) return;
    const frame = layoutToFrame(layout, logicalViewport);
    const isRotated = Math.abs(frame.rotation) > MIN_ROTATION;
    // The filters need no more pixels than the frame is drawn with.
    const scale = pixelRatio() * (isRotated ? OVERSAMPLING : 1);
    const shownSize: Size = [frame.w * scale, frame.h * scale];
    const source = adjustments
      ? this.filterProcessor.process(picture, adjustments, shownSize)
      : picture;
    this.ctx.imageSmoothingQuality = smoothingFor(source, shownSize);
    if (isRotated) this.drawRotated(source, layout, frame, viewport);
    else {
      // Half a pixel more on each side, so that no seam shows along the edges.
      const { x, y, w, h } = frame;
      place(this.ctx, source, layout, { ...frame, x: x - 0.5, y: y - 0.5, w: w + 1, h: h + 1 });
    }
  }

  private unplaced({ picture, onMainTrack }: Drawable, { w, h }: Rect) {
    const [width, height] = pictureSize(picture);
    return width > 0 && height > 0 ? unplacedLayout(onMainTrack, width, height, w, h) : undefined;
  }

  private drawRotated(picture: Picture, layout: ClipLayout, frame: Frame, viewport: Rect) {
    // Only what is visible: a clip can be scaled far beyond the size that a canvas may have.
    const area = intersect(boundsOf([frame]), viewport);
    if (!hasArea(area)) return;
    const [width, height] = [area.w * OVERSAMPLING, area.h * OVERSAMPLING];
    const scratch = this.offscreenCtx;
    if (scratch.canvas.width < width) scratch.canvas.width = Math.ceil(width);
    if (scratch.canvas.height < height) scratch.canvas.height = Math.ceil(height);
    scratch.resetTransform();
    scratch.clearRect(0, 0, scratch.canvas.width, scratch.canvas.height);
    scratch.imageSmoothingQuality = this.ctx.imageSmoothingQuality;
    scratch.scale(OVERSAMPLING, OVERSAMPLING);
    scratch.translate(-area.x, -area.y);
    place(scratch, picture, layout, frame);
    this.ctx.drawImage(scratch.canvas, 0, 0, width, height, area.x, area.y, area.w, area.h);
  }
}

export const pixelRatio = () => window.devicePixelRatio || 1;
