import type { WorkItem } from "../model/types";
import { invoke } from "./host";

export const worksLoad = () => invoke<WorkItem[]>("works_load");

/** Without `coverPath` the entry keeps the cover it has. */
export const worksUpsertFromProject = (
  projectJson: string,
  projectPath: string,
  coverPath?: string,
) => invoke<WorkItem>("works_upsert_from_project", { projectJson, projectPath, coverPath });

/** The path of the written picture. */
export const worksSaveCover = (projectId: string, dataUrl: string) =>
  invoke<string>("works_save_cover", { projectId, dataUrl });

export const worksDeleteProject = (projectId: string) =>
  invoke("works_delete_project", { projectId });

export const worksRevealInFolder = (path: string) => invoke("works_reveal_in_folder", { path });
