import { useMemo, useRef, useState } from "react";
import { type History, record, redo, startHistory, type StepKey, undo } from "../model/history";
import type { KivoProject, UpdateProject } from "../model/types";
import type { JoinStep } from "./undoSteps";

/** The open project with undo and redo. Edits apply at once, so each sees the one before. */
export function useProjectHistory() {
  const [history, setHistory] = useState(() => startHistory(null));
  const newest = useRef(history);

  const actions = useMemo(() => {
    const install = (next: History) => {
      newest.current = next;
      setHistory(next);
    };
    const onProjectChange: UpdateProject = (edit) => {
      const { project } = newest.current;
      const next = project && edit(project);
      if (next !== project) install({ ...newest.current, project: next });
    };
    /** The key of the commit under way. */
    let joining: StepKey | undefined;
    const onUpdateProject: UpdateProject = (edit) => {
      const before = newest.current;
      if (before.project) install(record(before, edit(before.project), joining));
    };
    const joinStep: JoinStep = (key, commit) => {
      const outer = joining;
      joining = key;
      try {
        commit();
      } finally {
        joining = outer;
      }
    };
    return {
      getProject: () => newest.current.project,
      /** An edit that undo can take back. */
      onUpdateProject,
      /** An edit that leaves no undo step. */
      onProjectChange,
      /** For the controls whose commits share an undo step. */
      joinStep,
      onUndo: () => install(undo(newest.current)),
      onRedo: () => install(redo(newest.current)),
      /** Replaces the project by another, with an empty history. */
      installProject: (project: KivoProject) => install(startHistory(project)),
    };
  }, []);

  return {
    ...actions,
    project: history.project,
    canUndo: history.undoStack.length > 0,
    canRedo: history.redoStack.length > 0,
  };
}
