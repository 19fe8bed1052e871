import { expect, test } from "vitest";
import { DEFAULT_FONT_FAMILY, DEFAULT_FONT_FILE } from "./constants";
import { applyFontToTextClip, withoutFont } from "./fonts";
import { findClip } from "./project";
import { sampleClip, sampleProject, sampleTrack } from "./samples";
import type { ClipLayout, KivoProject } from "./types";

const FONT = { family: "Script", file: "/fonts/script.ttf" };
const BOX = { x: 0, y: 0.1, w: 0.5, h: 0.5 };

const clip = (id: string, layout?: ClipLayout) => sampleClip(id, 0, 1000, { layout });

const project = sampleProject(
  sampleTrack("text", [
    clip("bare"),
    clip("byFile", { ...BOX, fontFamily: "Renamed", fontFile: FONT.file, fontSize: 80 }),
    clip("byFamily", { ...BOX, fontFamily: FONT.family, fontFile: "/fonts/second.ttf" }),
    clip("other", { ...BOX, fontFamily: "Other", fontFile: "/fonts/other.ttf" }),
  ]),
  sampleTrack("subtitle", [clip("cue", { ...BOX, fontFamily: FONT.family })]),
);

const layoutOf = (edited: KivoProject, clipId: string) => findClip(edited, clipId)!.clip.layout;

test("a font goes to a text clip, which gets a box if it had none, and never to a subtitle", () => {
  expect(layoutOf(applyFontToTextClip(project, "bare", FONT), "bare")).toEqual({
    x: 0.3,
    y: 0.4,
    w: 0.4,
    h: 0.2,
    fontFamily: FONT.family,
    fontFile: FONT.file,
  });
  expect(applyFontToTextClip(project, "cue", FONT)).toBe(project);
});

test("texts that name a deleted font by file or by family fall back, and nothing else changes", () => {
  const edited = withoutFont(project, FONT);
  const fallback = { ...BOX, fontFamily: DEFAULT_FONT_FAMILY, fontFile: DEFAULT_FONT_FILE };
  expect(layoutOf(edited, "byFile")).toEqual({ ...fallback, fontSize: 80 });
  expect(layoutOf(edited, "byFamily")).toEqual(fallback);
  for (const id of ["bare", "other", "cue"]) {
    expect(layoutOf(edited, id)).toBe(layoutOf(project, id));
  }
  expect(withoutFont(project, { family: "Unused", file: "/fonts/unused.ttf" })).toBe(project);
});
