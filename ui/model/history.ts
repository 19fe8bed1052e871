import { serializeProject } from "./project";
import type { KivoProject } from "./types";

const HISTORY_LIMIT = 50;

/** The open project with its snapshots, oldest first. Snapshots share their unchanged parts. */
export interface History {
  project: KivoProject | null;
  undoStack: KivoProject[];
  redoStack: KivoProject[];
}

export const startHistory = (project: KivoProject | null): History => ({
  project,
  undoStack: [],
  redoStack: [],
});

const push = (stack: KivoProject[], project: KivoProject) =>
  [...stack, project].slice(-HISTORY_LIMIT);

/** Installs `next` as an undoable step, unless it equals the open project. */
export function record(history: History, next: KivoProject): History {
  const { project, undoStack } = history;
  if (next === project) return history;
  if (!project || serializeProject(next) === serializeProject(project)) {
    return { ...history, project: next };
  }
  return { project: next, undoStack: push(undoStack, project), redoStack: [] };
}

export function undo(history: History): History {
  const { project, undoStack, redoStack } = history;
  const previous = undoStack.at(-1);
  if (!project || !previous) return history;
  return {
    project: previous,
    undoStack: undoStack.slice(0, -1),
    redoStack: push(redoStack, project),
  };
}

const mirrored = ({ project, undoStack, redoStack }: History): History => ({
  project,
  undoStack: redoStack,
  redoStack: undoStack,
});

export const redo = (history: History) => mirrored(undo(mirrored(history)));
