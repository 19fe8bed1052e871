import { referenceCanvasSize, WIDESCREEN_RATIO } from "./layout";
import { projectFps, projectRatio } from "./project";
import type { KivoProject } from "./types";

export interface ExportConfig {
  output_path: string;
  width: number;
  height: number;
  fps: number;
  crf: number;
}

const SHORT_SIDE_PX = { "720p": 720, "480p": 480 };
const QUALITY_CRF = { high: 18, medium: 23, low: 28 };

type ResolutionPreset = "original" | keyof typeof SHORT_SIDE_PX;

/** What the user chooses in the export dialog. */
export interface ExportSettings {
  resolution: ResolutionPreset;
  frameRate: "project" | "24" | "30" | "60";
  quality: keyof typeof QUALITY_CRF;
}

export const DEFAULT_EXPORT_SETTINGS: ExportSettings = {
  resolution: "original",
  frameRate: "project",
  quality: "medium",
};

function parseCanvasRatio(text: string): number {
  const [width = NaN, height = NaN] = text.split(":").map(Number);
  const usable = [width, height].every((side) => Number.isFinite(side) && side > 0);
  return usable ? width / height : WIDESCREEN_RATIO;
}

/** H.264 with subsampled colour takes even sizes only. */
function toEvenDimension(value: number): number {
  const pixels = Math.max(2, Math.round(value));
  return pixels + (pixels % 2);
}

const sizeForShortSide = (ratio: number, side: number) =>
  ratio >= 1 ? { width: side * ratio, height: side } : { width: side, height: side / ratio };

export function computeExportSize(ratioText: string, preset: ResolutionPreset) {
  const ratio = parseCanvasRatio(ratioText);
  const { width, height } =
    preset === "original"
      ? referenceCanvasSize(ratio)
      : sizeForShortSide(ratio, SHORT_SIDE_PX[preset]);
  return { width: toEvenDimension(width), height: toEvenDimension(height) };
}

export const exportConfigFor = (
  project: KivoProject,
  { resolution, frameRate, quality }: ExportSettings,
  outputPath: string,
): ExportConfig => ({
  output_path: outputPath,
  ...computeExportSize(projectRatio(project), resolution),
  fps: frameRate === "project" ? projectFps(project) : Number(frameRate),
  crf: QUALITY_CRF[quality],
});
