import type { Translate } from "./message";
import type { KivoProject, WorkItem } from "./types";

export const withoutWork = (works: WorkItem[], projectId: string) =>
  works.filter((work) => work.project_id !== projectId);

/** The list, newest first, with `work` in place of any earlier entry of its project. */
export const withWork = (works: WorkItem[], work: WorkItem) =>
  [...withoutWork(works, work.project_id), work].sort((a, b) => b.updated_at_ms - a.updated_at_ms);

/** The same content as a work of its own. */
export const copyOfProject = (project: KivoProject, t: Translate, nowMs = Date.now()) => ({
  ...project,
  project_id: `proj-${nowMs}`,
  name: `${project.name}-${t("project.copySuffix")}`,
  created_at_ms: nowMs,
  updated_at_ms: nowMs,
});
