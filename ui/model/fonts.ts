import { DEFAULT_FONT_FAMILY, DEFAULT_FONT_FILE, FALLBACK_TEXT_BOX } from "./constants";
import { mapClips, updateClip } from "./project";
import type { ImportedFontInfo, KivoClip, KivoProject } from "./types";

type Font = Pick<ImportedFontInfo, "family" | "file">;

export const DEFAULT_FONT: ImportedFontInfo = {
  id: "builtin:default",
  family: DEFAULT_FONT_FAMILY,
  file: DEFAULT_FONT_FILE,
};

function withFont(clip: KivoClip, font: Font): KivoClip {
  const side = (key: "x" | "y" | "w" | "h") => clip.layout?.[key] ?? FALLBACK_TEXT_BOX[key];
  const box = { x: side("x"), y: side("y"), w: side("w"), h: side("h") };
  return {
    ...clip,
    layout: { ...clip.layout, ...box, fontFamily: font.family, fontFile: font.file },
  };
}

/** The family counts too, because that is all the preview chooses a face by. */
const clipUsesFont = ({ layout }: KivoClip, font: Font) =>
  layout?.fontFile === font.file || (font.family !== "" && layout?.fontFamily === font.family);

export const applyFontToTextClip = (project: KivoProject, clipId: string, font: Font) =>
  updateClip(project, clipId, (clip) => withFont(clip, font), ["text"]);

/** Returns every text clip that uses `font` to the default font. */
export const withoutFont = (project: KivoProject, font: Font) =>
  mapClips(project, (clip, track) =>
    track.kind === "text" && clipUsesFont(clip, font) ? withFont(clip, DEFAULT_FONT) : clip,
  );
