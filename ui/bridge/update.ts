import { invoke } from "./host";

export interface UpdateCheckResult {
  currentVersion: string;
  hasUpdate: boolean;
  version: string | null;
  updateLog: string | null;
  downloadUrl: string | null;
  packageHash: string | null;
  packageSize: number | null;
  isMandatory: boolean | null;
  releaseDate: string | null;
}

export const updateCheck = () => invoke<UpdateCheckResult>("update_check");

/** Starts the updater and ends the program. */
export const updateStartInstall = (downloadUrl: string, packageHash: string | null) =>
  invoke("update_start_install", { downloadUrl, packageHash });
