import { fillLayoutToCanvas, fitLayoutToCanvas, referenceCanvasSize } from "./layout";
import { toDegrees, toRadians, wrapDegrees } from "./math";
import type { ClipLayout } from "./types";

export type UpdateLayout = (patch: Partial<ClipLayout>) => void;

/** The size of a clip's picture, in pixels. */
export interface SourceSize {
  srcW: number;
  srcH: number;
}

export const FALLBACK_SOURCE_SIZE: SourceSize = { srcW: 1920, srcH: 1080 };

/** A size, provided that both sides are known. */
export const knownSize = (srcW?: number | null, srcH?: number | null): SourceSize | undefined =>
  srcW && srcH ? { srcW, srcH } : undefined;

export const displayedDegrees = (rotation = 0) => Math.round(wrapDegrees(toDegrees(rotation)));

/** The box's size at width `w`, in the same shape. */
export const scaledToWidth = (layout: ClipLayout, w: number) => ({
  w,
  h: (layout.h * w) / Math.max(layout.w, 0.000001),
});

/** The size is asked for when a button is pressed: a picture may load after its panel is drawn. */
export function createTransformActions(
  layout: ClipLayout,
  updateLayout: UpdateLayout,
  sourceSize: () => SourceSize,
  aspect: number,
) {
  const place = (toCanvas: typeof fitLayoutToCanvas) => {
    const { srcW, srcH } = sourceSize();
    const { width, height } = referenceCanvasSize(aspect);
    updateLayout(toCanvas(srcW, srcH, width, height));
  };
  return {
    handleFlipVertical: () => updateLayout({ scaleY: -(layout.scaleY ?? 1) }),
    handleFlipHorizontal: () => updateLayout({ scaleX: -(layout.scaleX ?? 1) }),
    handleRotate: () =>
      updateLayout({ rotation: toRadians((toDegrees(layout.rotation ?? 0) + 90) % 360) }),
    handleFitToCanvas: () => place(fitLayoutToCanvas),
    handleFillCanvas: () => place(fillLayoutToCanvas),
    handleStretchToCanvas: () => updateLayout({ x: 0, y: 0, w: 1, h: 1 }),
  };
}
