import { MessageError } from "./message";
import { DEFAULT_CANVAS_RATIO } from "./constants";
import { isRepeatedKey, LARGEST_U64, parseJson, writtenAsNoInteger } from "./json";
import type {
  AudioAdjustments,
  ClipLayout,
  KivoAsset,
  KivoClip,
  KivoProject,
  KivoTrack,
  SubtitleItem,
  Timeline,
  VideoAdjustments,
} from "./types";

// The page opens exactly the documents that the core's readers take, so that a project that opens
// can also be saved, listed and exported. tests/documents/projects.json holds both sides to it.

/** Returns the value as the page keeps it, or throws; `path` names it in the message. */
type Read = (value: unknown, path: string, writtenAsNoInteger: boolean) => unknown;

/** A value type, named as the core names it: "u64", "[KivoTrack]", "ClipLayout". */
interface Kind {
  type: string;
  read: Read;
}

/** "extra": read from the object form only, and dropped when it has another type. */
type Presence = "required" | "optional" | "extra";

export interface Field extends Kind {
  presence: Presence;
}

function refuse(path: string): never {
  throw new MessageError({ key: "notify.error.notAProject", values: { field: path } });
}

const kind = (type: string, accepts: (value: unknown, noInteger: boolean) => boolean): Kind => ({
  type,
  read: (value, path, noInteger) => (accepts(value, noInteger) ? value : refuse(path)),
});

/** An integer written as one, up to `max`. */
const integer = (type: string, max: number) =>
  kind(
    type,
    (value, noInteger) =>
      !noInteger && Number.isInteger(value) && Number(value) >= 0 && Number(value) <= max,
  );

const u64 = integer("u64", LARGEST_U64);
const u32 = integer("u32", 2 ** 32 - 1);
const f64 = kind("f64", (value) => typeof value === "number");
const bool = kind("bool", (value) => typeof value === "boolean");
const text = kind("string", (value) => typeof value === "string");

const list = (item: Kind): Kind => ({
  type: `[${item.type}]`,
  read: (value, path) =>
    Array.isArray(value)
      ? value.map((entry, i) => item.read(entry, `${path}[${i}]`, writtenAsNoInteger(value, i)))
      : refuse(path),
});

const required = ({ type, read }: Kind): Field => ({
  type,
  presence: "required",
  read: (value, path, noInteger) => (value == null ? refuse(path) : read(value, path, noInteger)),
});

/** Null and absent mean the same, and the page knows only absent. */
const optional = ({ type, read }: Kind): Field => ({
  type,
  presence: "optional",
  read: (value, path, noInteger) => (value == null ? undefined : read(value, path, noInteger)),
});

const extraNumber: Field = {
  type: "f64",
  presence: "extra",
  read: (value) => (typeof value === "number" ? value : undefined),
};

/** Every key of the document type, in the order in which the core declares them. */
type Fields<T> = { [Key in keyof T]-?: Field };

/** Keys that are not listed pass through, so that a file of a later version loses nothing. */
function record<T>(type: string, fields: Fields<T>): Kind & { fields: Fields<T> } {
  const entries = Object.entries<Field>(fields);
  const declared = entries.filter(([, field]) => field.presence !== "extra");
  const keep = (result: Record<string, unknown>, key: string, checked: unknown) => {
    if (checked === undefined) Reflect.deleteProperty(result, key);
    else result[key] = checked;
  };

  const fromList = (value: unknown[], path: string) => {
    if (value.length !== declared.length) refuse(path);
    const result: Record<string, unknown> = {};
    declared.forEach(([key, field], i) => {
      keep(result, key, field.read(value[i], `${path}.${key}`, writtenAsNoInteger(value, i)));
    });
    return result;
  };

  const read: Read = (value, path) => {
    if (Array.isArray(value)) return fromList(value, path);
    if (typeof value !== "object" || value === null) refuse(path);
    const result: Record<string, unknown> = { ...value };
    for (const [key, field] of entries) {
      if (isRepeatedKey(value, key)) refuse(`${path}.${key}`);
      keep(result, key, field.read(result[key], `${path}.${key}`, writtenAsNoInteger(value, key)));
    }
    return result;
  };
  return { type, read, fields };
}

const subtitleItem = record<SubtitleItem>("SubtitleItem", {
  start_ms: required(u64),
  end_ms: required(u64),
  text: required(text),
});

const videoAdjustments = record<VideoAdjustments>("VideoAdjustments", {
  brightness: required(f64),
  contrast: required(f64),
  highlights: required(f64),
  exposure: required(f64),
  shadows: required(f64),
  sharpness: required(f64),
  saturation: required(f64),
  temperature: required(f64),
  tint: required(f64),
});

const audioAdjustments = record<AudioAdjustments>("AudioAdjustments", {
  fadeIn: required(f64),
  fadeOut: required(f64),
  volume: required(f64),
  speed: required(f64),
  noiseReduction: required(text),
  equalizer: required(text),
  reverb: required(text),
});

const offsets = optional(list(list(f64)));

const clipLayout = record<ClipLayout>("ClipLayout", {
  x: required(f64),
  y: required(f64),
  w: required(f64),
  h: required(f64),
  rotation: optional(f64),
  opacity: optional(f64),
  fontSize: optional(f64),
  lineHeight: optional(f64),
  letterSpacing: optional(f64),
  fontWeight: optional(text),
  fontStyle: optional(text),
  measuredTextWidthRef: optional(f64),
  measuredTextHeightRef: optional(f64),
  charXOffsetsRef: offsets,
  charYOffsetsRef: offsets,
  textAlign: optional(text),
  referenceHeight: optional(f64),
  autoSize: optional(bool),
  textColor: optional(text),
  backgroundColor: optional(text),
  backgroundColorOpacity: optional(f64),
  outlineColor: optional(text),
  outlineWidth: optional(f64),
  fontFamily: optional(text),
  fontFile: optional(text),
  scaleX: extraNumber,
  scaleY: extraNumber,
});

const kivoClip = record<KivoClip>("KivoClip", {
  id: required(text),
  asset_id: required(text),
  start_ms: required(u64),
  duration_ms: required(u64),
  in_ms: required(u64),
  content: optional(text),
  layout: optional(clipLayout),
  subtitle_items: optional(list(subtitleItem)),
  speed: optional(f64),
  video_adjustments: optional(videoAdjustments),
  audio_adjustments: optional(audioAdjustments),
  source_audio_enabled: optional(bool),
  detached_audio_asset_id: optional(text),
  detached_audio_clip_id: optional(text),
});

const kivoTrack = record<KivoTrack>("KivoTrack", {
  id: required(text),
  kind: required(text),
  name: required(text),
  locked: required(bool),
  muted: required(bool),
  hidden: required(bool),
  clips: required(list(kivoClip)),
});

const timeline = record<Timeline>("Timeline", { tracks: required(list(kivoTrack)) });

const kivoAsset = record<KivoAsset>("KivoAsset", {
  id: required(text),
  path: required(text),
  added_at_ms: required(u64),
  duration_ms: optional(u64),
  has_audio: optional(bool),
});

const kivoProject = record<KivoProject>("KivoProject", {
  version: required(u32),
  project_id: required(text),
  name: required(text),
  canvas_ratio: optional(text),
  fps: required(f64),
  created_at_ms: required(u64),
  updated_at_ms: required(u64),
  assets: required(list(kivoAsset)),
  timeline: required(timeline),
});

/** The document's records by name, for the test that holds them to the core's. */
export const PROJECT_RECORDS: Record<string, Record<string, Field>> = Object.fromEntries(
  [
    kivoProject,
    timeline,
    kivoTrack,
    kivoClip,
    kivoAsset,
    clipLayout,
    subtitleItem,
    videoAdjustments,
    audioAdjustments,
  ].map(({ type, fields }) => [type, fields]),
);

/** Reads a project file's text. Throws on anything that the core would refuse. */
export const parseProject = (fileText: string) =>
  kivoProject.read(parseJson(fileText), "project", false) as KivoProject;

export const withDefaultRatio = (opened: KivoProject): KivoProject =>
  opened.canvas_ratio ? opened : { ...opened, canvas_ratio: DEFAULT_CANVAS_RATIO };
