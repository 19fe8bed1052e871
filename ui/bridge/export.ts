import type { ExportConfig } from "../model/exportSettings";
import type { KivoProject } from "../model/types";
import { invoke } from "./host";

/** The payload of "export-progress". */
export interface ExportProgress {
  /** Despite its name a fraction, from 0 to 1. */
  percent: number;
  time_str: string;
}

/** Answers as soon as the export runs; an event tells how it ended. */
export const exportVideo = (project: KivoProject, config: ExportConfig) =>
  invoke("export_video", { project, config });

export const exportCancel = () => invoke("export_cancel");

export interface ExportStatus {
  running: boolean;
  /** None until the running export has reported any. */
  progress: ExportProgress | null;
}

/** For a page that comes in while an export that it did not start runs. */
export const exportStatus = () => invoke<ExportStatus>("export_status");
