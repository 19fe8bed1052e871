import { DEFAULT_FONT_FAMILY } from "./constants";
import type { ClipLayout } from "./types";

/** A layout's text style with every absent value filled in. */
export function textStyleOf(layout: ClipLayout) {
  return {
    fontSize: layout.fontSize || 50,
    fontFamily: layout.fontFamily?.trim() ? layout.fontFamily : DEFAULT_FONT_FAMILY,
    fontWeight: layout.fontWeight ?? "normal",
    fontStyle: layout.fontStyle ?? "normal",
    lineHeight: layout.lineHeight ?? 1.2,
    letterSpacing: layout.letterSpacing ?? 0,
    textAlign: layout.textAlign ?? "center",
    textColor: layout.textColor ?? "#ffffff",
    backgroundColor: layout.backgroundColor ?? "#000000",
    backgroundColorOpacity: layout.backgroundColorOpacity ?? 50,
    outlineColor: layout.outlineColor ?? "#409eff",
    outlineWidth: layout.outlineWidth ?? 4,
    opacity: layout.opacity ?? 1,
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
