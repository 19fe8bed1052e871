import { DEFAULT_FONT_FAMILY } from "./constants";
import type { ClipLayout } from "./types";

/**
 * What a text clip shows for a style value that its layout lacks. The export fills them in alike:
 * tests/documents/clip-rules.json holds both sides to it.
 */
export const TEXT_DEFAULTS = {
  fontSize: 50,
  fontFamily: DEFAULT_FONT_FAMILY,
  fontWeight: "normal" as NonNullable<ClipLayout["fontWeight"]>,
  fontStyle: "normal" as NonNullable<ClipLayout["fontStyle"]>,
  lineHeight: 1.2,
  letterSpacing: 0,
  textAlign: "center" as NonNullable<ClipLayout["textAlign"]>,
  textColor: "#ffffff",
  backgroundColor: "#000000",
  backgroundColorOpacity: 50,
  outlineColor: "#409eff",
  /** How far the outline reaches beyond the glyphs, in pixels of the reference frame. */
  outlineWidth: 4,
  opacity: 1,
};

/** A layout's text style with every absent value filled in; a font size of 0 is absent too. */
export function textStyleOf(layout: ClipLayout) {
  const defaults = TEXT_DEFAULTS;
  return {
    fontSize: layout.fontSize || defaults.fontSize,
    fontFamily: layout.fontFamily?.trim() ? layout.fontFamily : defaults.fontFamily,
    fontWeight: layout.fontWeight ?? defaults.fontWeight,
    fontStyle: layout.fontStyle ?? defaults.fontStyle,
    lineHeight: layout.lineHeight ?? defaults.lineHeight,
    letterSpacing: layout.letterSpacing ?? defaults.letterSpacing,
    textAlign: layout.textAlign ?? defaults.textAlign,
    textColor: layout.textColor ?? defaults.textColor,
    backgroundColor: layout.backgroundColor ?? defaults.backgroundColor,
    backgroundColorOpacity: layout.backgroundColorOpacity ?? defaults.backgroundColorOpacity,
    outlineColor: layout.outlineColor ?? defaults.outlineColor,
    outlineWidth: layout.outlineWidth ?? defaults.outlineWidth,
    opacity: layout.opacity ?? defaults.opacity,
  };
}

export type TextStyle = ReturnType<typeof textStyleOf>;

export const isVerticalText = (layout: Pick<ClipLayout, "textAlign">) =>
  layout.textAlign?.startsWith("vertical-") ?? false;

/** A CSS string; family names come from file names and may hold anything. */
export const cssString = (text: string) =>
  `"${text.replace(/["\\\n\r\f]/g, (char) => `\\${char.charCodeAt(0).toString(16)} `)}"`;

/** The CSS font list of a text clip. */
export const fontList = (family: string) =>
  [...new Set([family, DEFAULT_FONT_FAMILY, "微软雅黑"])].map(cssString).join(", ") +
  ", sans-serif";
