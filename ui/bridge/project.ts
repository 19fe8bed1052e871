import { translateWithFallback } from "../i18n/translate";
import type { KivoProject } from "../model/types";
import { type FileFilter, invoke } from "./host";

export const projectNewDefault = () => invoke<KivoProject>("project_new_default");

/** The file's text, unparsed. */
export const projectOpen = (path: string) => invoke<string>("project_open", { path });

export const projectSaveAs = (path: string, projectJson: string) =>
  invoke("project_save_as", { path, projectJson });

export const projectSuggestManagedPath = (project: KivoProject) =>
  invoke<string>("project_suggest_managed_path", {
    projectName: project.name,
    projectId: project.project_id,
  });

export const projectFileFilter = (): FileFilter => ({
  name: translateWithFallback("project.filterName"),
  extensions: ["kivo.json"],
});
