import { SUBTITLE_GROUP_ASSET_ID } from "./constants";
import { withTracks } from "./project";
import type { Translate } from "./message";
import { placeOnEmptyTrack } from "./tracks";
import type { KivoClip, KivoProject, SubtitleItem } from "./types";

const TIME = String.raw`(\d{1,2}):(\d{2}):(\d{2})[,.](\d{3})`;
const TIMING = new RegExp(String.raw`${TIME}\s*-->\s*${TIME}`);

function toMs(fields: string[]): number {
  const [hours = 0, minutes = 0, seconds = 0, ms = 0] = fields.map(Number);
  return (hours * 3600 + minutes * 60 + seconds) * 1000 + ms;
}

/** The style tags of SRT, which players read and do not show: italics, bold, underline, fonts. */
const STYLE_TAG = /<\/?(?:i|b|u|s|font)(?:\s[^<>]*)?>/gi;

function parseCue(block: string): SubtitleItem[] {
  const lines = block.trim().split("\n");
  const timingIndex = lines.slice(0, 3).findIndex((line) => line.includes("-->"));
  const timing = TIMING.exec(lines[timingIndex] ?? "");
  const text = lines
    .slice(timingIndex + 1)
    .join("\n")
    .replace(STYLE_TAG, "");
  if (!timing || !text.trim()) return [];
  return [{ start_ms: toMs(timing.slice(1, 5)), end_ms: toMs(timing.slice(5)), text }];
}

/** The cues of an SRT file in file order; a block that is no cue is skipped. */
export const parseSrt = (fileText: string) =>
  fileText
    .replace(/\r\n?/g, "\n")
    .split(/\n\s*\n/)
    .flatMap(parseCue);

/** One clip for a file's cues. It spans them all, as cues outside their clip are never shown. */
export function createSubtitleGroup(cues: SubtitleItem[]): KivoClip {
  const startMs = cues.reduce((ms, cue) => Math.min(ms, cue.start_ms), Infinity);
  const endMs = cues.reduce((ms, cue) => Math.max(ms, cue.end_ms), startMs);
  return {
    id: `sub-group-${Date.now()}`,
    asset_id: SUBTITLE_GROUP_ASSET_ID,
    start_ms: startMs,
    duration_ms: endMs - startMs,
    in_ms: 0,
    content: "SRT Subtitles",
    layout: { x: 0.5, y: 0.9, w: 0.8, h: 0.1 },
    subtitle_items: cues,
  };
}

export const addSubtitleGroup = (project: KivoProject, group: KivoClip, t: Translate) =>
  withTracks(project, placeOnEmptyTrack(project.timeline.tracks, "subtitle", group, t));
