import { clamp } from "./math";
import { isVerticalText, textStyleOf } from "./textStyle";
import type { ClipLayout, ImportedFontInfo } from "./types";

export const MIN_FONT_SIZE = 10;
export const MAX_FONT_SIZE = 200;

/** A text's layout with a change of style. Vertical text is never rotated. */
export function patchTextLayout(
  layout: ClipLayout,
  patch: Partial<ClipLayout>,
  viewportHeight = 0,
): ClipLayout {
  const patched = { ...layout, ...patch };
  if (isVerticalText(patched)) patched.rotation = 0;
  if (viewportHeight > 0) patched.referenceHeight = viewportHeight;
  return patched;
}

/** The patch for another font size: the box grows with the text, about its centre. */
export function resizeStaticText(layout: ClipLayout, wantedSize: number): Partial<ClipLayout> {
  const fontSize = clamp(wantedSize, MIN_FONT_SIZE, MAX_FONT_SIZE);
  const oldSize = textStyleOf(layout).fontSize;
  if (oldSize < 0) return {};
  const w = layout.w * (fontSize / oldSize);
  const h = layout.h * (fontSize / oldSize);
  const x = layout.x + (layout.w - w) / 2;
  const y = layout.y + (layout.h - h) / 2;
  return { fontSize, x, y, w, h, autoSize: false };
}

/** The imported font that a layout uses; the file decides, because families can repeat. */
export const importedFontOf = (layout: ClipLayout, fonts: ImportedFontInfo[]) =>
  fonts.find(({ file }) => file === layout.fontFile) ??
  fonts.find(({ family }) => family === layout.fontFamily);
