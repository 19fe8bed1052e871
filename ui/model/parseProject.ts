import {
  DEFAULT_AUDIO_ADJUSTMENTS,
  DEFAULT_CANVAS_RATIO,
  DEFAULT_VIDEO_ADJUSTMENTS,
} from "./constants";
import { MessageError } from "./message";
import type { KivoProject } from "./types";

/** Returns the value as the page may use it, or throws. `path` names it in the message. */
type Check = (value: unknown, path: string) => unknown;

function refuse(path: string): never {
  throw new MessageError({ key: "notify.error.notAProject", values: { field: path } });
}

const check =
  (accepts: (value: unknown) => boolean): Check =>
  (value, path) =>
    accepts(value) ? value : refuse(path);

const text = check((value) => typeof value === "string");
const number = check(Number.isFinite);
const amount = check((value) => Number.isFinite(value) && Number(value) >= 0);

/** Null and absent mean the same, and the page knows only absent. */
const optional =
  (inner: Check): Check =>
  (value, path) =>
    value == null ? undefined : inner(value, path);

const list =
  (item: Check): Check =>
  (value, path) =>
    Array.isArray(value) ? value.map((entry, i) => item(entry, `${path}[${i}]`)) : refuse(path);

/** Keys that are not listed pass through, so a file of a later version loses nothing. */
const record =
  (fields: Record<string, Check>): Check =>
  (value, path) => {
    if (typeof value !== "object" || value === null || Array.isArray(value)) refuse(path);
    const result: Record<string, unknown> = { ...value };
    for (const [key, field] of Object.entries(fields)) {
      const checked = field(result[key], `${path}.${key}`);
      if (key in result) result[key] = checked;
    }
    return result;
  };

const each = (field: Check, keys: string[]) => Object.fromEntries(keys.map((key) => [key, field]));

/** A record with the keys and value types of `defaults`. */
const recordLike = (defaults: object) =>
  record(
    Object.fromEntries(
      Object.entries(defaults).map(([key, value]) => [
        key,
        typeof value === "string" ? text : number,
      ]),
    ),
  );

const layout = record({
  ...each(number, ["x", "y", "w", "h"]),
  ...each(optional(number), ["rotation", "opacity", "scaleX", "scaleY", "backgroundColorOpacity"]),
  ...each(optional(number), ["fontSize", "lineHeight", "letterSpacing", "outlineWidth"]),
  ...each(optional(text), ["fontFamily", "fontFile", "fontWeight", "fontStyle", "textAlign"]),
  ...each(optional(text), ["textColor", "backgroundColor", "outlineColor"]),
});

const clip = record({
  ...each(text, ["id", "asset_id"]),
  ...each(amount, ["start_ms", "duration_ms", "in_ms"]),
  content: optional(text),
  layout: optional(layout),
  subtitle_items: optional(list(record({ start_ms: amount, end_ms: amount, text }))),
  speed: optional(amount),
  video_adjustments: optional(recordLike(DEFAULT_VIDEO_ADJUSTMENTS)),
  audio_adjustments: optional(recordLike(DEFAULT_AUDIO_ADJUSTMENTS)),
});

const project = record({
  project_id: text,
  name: text,
  canvas_ratio: optional(text),
  fps: optional(amount),
  assets: list(record({ id: text, path: text, duration_ms: optional(amount) })),
  timeline: record({
    tracks: list(record({ id: text, kind: text, name: text, clips: list(clip) })),
  }),
});

/** Reads a project file's text. Throws on anything that the editor could not show and edit. */
export const parseProject = (fileText: string) =>
  project(JSON.parse(fileText), "project") as KivoProject;

export const withDefaultRatio = (opened: KivoProject): KivoProject =>
  opened.canvas_ratio ? opened : { ...opened, canvas_ratio: DEFAULT_CANVAS_RATIO };
