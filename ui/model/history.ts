import { equalAsJson } from "./json";
import type { KivoProject } from "./types";

const HISTORY_LIMIT = 50;

/** The open project with its snapshots, oldest first. Snapshots share their unchanged parts. */
export interface History {
  project: KivoProject | null;
  undoStack: KivoProject[];
  redoStack: KivoProject[];
  /** The key under which the newest step was recorded, while no other step has come since. */
  stepKey?: StepKey;
}

/** Names an undo step: the edits recorded under it, one after the other, are undone together. */
export type StepKey = object;

export const startHistory = (project: KivoProject | null): History => ({
  project,
  undoStack: [],
  redoStack: [],
});

const push = (stack: KivoProject[], project: KivoProject) =>
  [...stack, project].slice(-HISTORY_LIMIT);

/**
 * Installs `next` as an undoable step, unless it equals the open project. Under the key of the
 * newest step, it changes that step instead.
 */
export function record(history: History, next: KivoProject, stepKey?: StepKey): History {
  const { project, undoStack } = history;
  if (next === project) return history;
  const joins = stepKey !== undefined && stepKey === history.stepKey;
  if (!project || joins || equalAsJson(next, project)) {
    return { ...history, project: next };
  }
  return { project: next, undoStack: push(undoStack, project), redoStack: [], stepKey };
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
