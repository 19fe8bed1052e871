import {
  DEFAULT_CANVAS_RATIO,
  FALLBACK_TEXT_BOX,
  REFERENCE_WIDTH,
  SUBTITLE_GROUP_ASSET_ID,
} from "./constants";
import { equalAsJson } from "./json";
import { ratioValueToNumber } from "./layout";
import { clamp } from "./math";
import { clipAt, updateClip } from "./project";
import type { TextStyle } from "./textStyle";
import type { ClipLayout, KivoClip, KivoProject, KivoTrack, Point, TrackKind } from "./types";

export interface Size {
  w: number;
  h: number;
}

/** A laid-out text in pixels of the reference frame. The export places its glyphs by this. */
export type TextMeasurement = Required<
  Pick<
    ClipLayout,
    "measuredTextWidthRef" | "measuredTextHeightRef" | "charXOffsetsRef" | "charYOffsetsRef"
  >
>;

export interface TextEntry {
  id: string;
  content: string;
  layout: ClipLayout;
  visible: boolean;
}

const shownTracks = (project: KivoProject, kind: TrackKind) =>
  project.timeline.tracks.filter((track) => track.kind === kind && !track.hidden);

/**
 * The texts under the playhead, the lowest first. The clip being edited is among them, invisible,
 * even when the playhead is elsewhere: the export would cut its new text to its old box otherwise.
 */
export function collectTextClips(project: KivoProject, timeMs: number, editedClipId?: string) {
  return shownTracks(project, "text").flatMap((track) => {
    const current = clipAt(track, timeMs);
    return track.clips
      .filter((clip) => clip === current || clip.id === editedClipId)
      .flatMap(({ id, content, layout }): TextEntry[] =>
        content
          ? [{ id, content, layout: layout ?? FALLBACK_TEXT_BOX, visible: id === current?.id }]
          : [],
      );
  });
}

function cueText(track: KivoTrack, timeMs: number) {
  const clip = clipAt(track, timeMs);
  if (clip?.asset_id !== SUBTITLE_GROUP_ASSET_ID || !clip.subtitle_items) return clip?.content;
  return clip.subtitle_items.find((cue) => cue.start_ms <= timeMs && timeMs < cue.end_ms)?.text;
}

/** The one subtitle to show: that of the highest track that has one. */
export const subtitleAt = (project: KivoProject, timeMs: number) =>
  shownTracks(project, "subtitle")
    .map((track) => cueText(track, timeMs))
    .filter(Boolean)
    .at(-1);

export const scaleByReferenceWidth = (value: number, viewportWidth: number) =>
  (value * viewportWidth) / REFERENCE_WIDTH;

function hexToRgba(color: string, alpha: number) {
  const hex = color.replace("#", "");
  const channels = [0, 2, 4].map((at) => parseInt(hex.slice(at, at + 2), 16));
  return `rgba(${channels.join(", ")}, ${clamp(alpha, 0, 1)})`;
}

/** Pure black stands for no background. */
export const textBackground = ({ backgroundColor, backgroundColorOpacity }: TextStyle) =>
  backgroundColor === "#000000"
    ? "transparent"
    : hexToRgba(backgroundColor, 1 - backgroundColorOpacity / 100);

/**
 * An outline that reaches `widthPx` beyond the glyphs all round, with rounded corners, as CSS
 * shadows of a copy of the text behind it. A stroke would come to a point at every sharp corner.
 */
export function outlineShadows(widthPx: number, color: string) {
  if (!(widthPx > 0)) return "none";
  const shadows: string[] = [];
  // Rings near enough to each other, and points on each near enough, to leave no gap.
  const rings = Math.ceil(widthPx / 3);
  for (let ring = 1; ring <= rings; ring++) {
    const radius = (widthPx * ring) / rings;
    const points = Math.max(8, Math.ceil((2 * Math.PI * radius) / 1.5));
    for (let point = 0; point < points; point++) {
      const angle = (2 * Math.PI * point) / points;
      const [x, y] = [radius * Math.cos(angle), radius * Math.sin(angle)];
      shadows.push(`${x.toFixed(2)}px ${y.toFixed(2)}px 0 ${color}`);
    }
  }
  return shadows.join(", ");
}

/** Where a text block stands within its box, in pixels. */
export function textBlockOffset(style: TextStyle, fontPx: number, box: Size, block: Size): Point {
  const slack = box.w - block.w;
  // A column is wider than its glyphs by the leading, which is let out over the box's edge.
  const leading = ((style.lineHeight - 1) * fontPx) / 2;
  const edges: Partial<Record<string, number>> = {
    left: 0,
    right: slack,
    "vertical-left": -leading,
    "vertical-right": slack + leading,
  };
  return { x: edges[style.textAlign] ?? slack / 2, y: (box.h - block.h) / 2 };
}

/** A text up to this many UTF-16 units is measured as one piece, as the preview shows it. */
const WHOLE_TEXT_UNITS = 1000;
export const isLongText = (text: string) => text.length > WHOLE_TEXT_UNITS;
/** The most UTF-16 units in a piece of a longer text. */
const PIECE_UNITS = 128;

/** What may not follow a cut: the second half of a surrogate pair, a mark, a joiner, a modifier. */
const JOINED_TO_BEFORE = /^(?:[\uDC00-\uDFFF]|\p{M}|\u200D|\p{Emoji_Modifier})/u;

/** Where a piece of a line ends: after a space in its second half, else where nothing is joined. */
function pieceEnd(line: string, start: number) {
  const limit = start + PIECE_UNITS;
  if (limit >= line.length) return line.length;
  const half = start + PIECE_UNITS / 2;
  const space = line.slice(half, limit).lastIndexOf(" ");
  if (space >= 0) return half + space + 1;
  let end = limit;
  const joined = (at: number) =>
    line[at - 1] === "\u200D" || JOINED_TO_BEFORE.test(line.slice(at, at + 2));
  while (end > half && joined(end)) end -= 1;
  // A run of joined characters this long is cut anyway, but never inside a pair.
  if (joined(end)) end = limit + (/[\uDC00-\uDFFF]/.test(line.charAt(limit)) ? 1 : 0);
  return end;
}

/**
 * The text nodes in which a text is measured. Finding a character's box costs as much as the node
 * that holds it is long, so a long text is cut into short pieces, at its line breaks and within
 * long lines, each "\n" ending the piece before it. A shorter text stays whole.
 */
export function measuredPieces(content: string): string[] {
  if (!isLongText(content)) return [content];
  const lines = content.split("\n");
  return lines.flatMap((line, index) => {
    const pieces: string[] = [];
    for (let start = 0; start < line.length;) {
      const end = pieceEnd(line, start);
      pieces.push(line.slice(start, end));
      start = end;
    }
    if (index < lines.length - 1) pieces.push(`${pieces.pop() ?? ""}\n`);
    return pieces;
  });
}

/**
 * The fraction of the canvas that a measured block covers. It follows from the measurement and the
 * canvas ratio alone, so that a project measured in a window of any size is stored alike.
 */
function blockOnCanvas(measurement: TextMeasurement, canvasRatio: number): Size {
  return {
    w: measurement.measuredTextWidthRef / REFERENCE_WIDTH,
    h: (measurement.measuredTextHeightRef * canvasRatio) / REFERENCE_WIDTH,
  };
}

function fitToText(clip: KivoClip, measurement: TextMeasurement, canvasRatio: number) {
  const { layout } = clip;
  if (!layout) return clip;
  const block = blockOnCanvas(measurement, canvasRatio);
  const autoSize = layout.autoSize !== false;
  const fit = (own: number, needed: number) => (autoSize ? needed : Math.max(own, needed));
  const w = fit(layout.w, block.w * Math.abs(layout.scaleX || 1));
  const h = fit(layout.h, block.h * Math.abs(layout.scaleY || 1));
  const [x, y] = [layout.x + (layout.w - w) / 2, layout.y + (layout.h - h) / 2];
  const fitted = { ...layout, ...measurement, x, y, w, h, autoSize };
  return equalAsJson(fitted, layout) ? clip : { ...clip, layout: fitted };
}

/**
 * Stores a measurement made in the reference frame and fits the box, about its centre, to it. A box
 * that the user has sized only grows. Repeating a measurement gives the same project back.
 */
export const applyTextMeasurement = (
  project: KivoProject,
  clipId: string,
  measurement: TextMeasurement,
) => {
  const canvasRatio = ratioValueToNumber(project.canvas_ratio || DEFAULT_CANVAS_RATIO);
  return updateClip(project, clipId, (clip) => fitToText(clip, measurement, canvasRatio), ["text"]);
};
