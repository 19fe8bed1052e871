import { useEffect, useMemo, useRef, useState } from "react";
import { type History, record, redo, startHistory, undo } from "../model/history";
import type { KivoProject, UpdateProject } from "../model/types";

/** All that one press of such an element changes is a single undo step. */
const GESTURE_SELECTOR = "input[type=range], [data-undo-gesture]";
/** So is all that is typed during one visit of such a field: "200" is not 2, then 20, then 200. */
const TYPING_SELECTOR = "input:not([type=range]), textarea";

interface Gesture {
  recorded: boolean;
}

function useUndoGesture() {
  const gesture = useRef<Gesture | null>(null);
  useEffect(() => {
    const listening = new AbortController();
    const options = { capture: true, signal: listening.signal };
    let typing: Gesture | null = null;
    const begin = ({ target }: Event) => {
      typing = null;
      const begins = target instanceof Element && target.closest(GESTURE_SELECTOR);
      gesture.current = begins ? { recorded: false } : null;
    };
    // The release's own handlers run after this one, and their commits belong to the gesture.
    const end = () => {
      const ending = gesture.current;
      setTimeout(() => {
        if (gesture.current === ending) gesture.current = null;
      });
    };
    const type = ({ target }: Event) => {
      if (!(target instanceof Element && target.matches(TYPING_SELECTOR))) return;
      gesture.current = typing ??= { recorded: false };
      end();
    };
    window.addEventListener("input", type, options);
    window.addEventListener("focusout", () => (typing = null), options);
    window.addEventListener("pointerdown", begin, options);
    window.addEventListener("pointerup", end, options);
    window.addEventListener("pointercancel", end, options);
    return () => listening.abort();
  }, []);
  return gesture;
}

/** The open project with undo and redo. Edits apply at once, so each sees the one before. */
export function useProjectHistory() {
  const [history, setHistory] = useState(() => startHistory(null));
  const newest = useRef(history);
  const gesture = useUndoGesture();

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
    const onUpdateProject: UpdateProject = (edit) => {
      if (gesture.current?.recorded) return onProjectChange(edit);
      const before = newest.current;
      if (!before.project) return;
      install(record(before, edit(before.project)));
      if (gesture.current) gesture.current.recorded = newest.current.undoStack !== before.undoStack;
    };
    return {
      getProject: () => newest.current.project,
      /** An edit that undo can take back. */
      onUpdateProject,
      /** An edit that leaves no undo step. */
      onProjectChange,
      onUndo: () => install(undo(newest.current)),
      onRedo: () => install(redo(newest.current)),
      /** Replaces the project by another, with an empty history. */
      installProject: (project: KivoProject) => install(startHistory(project)),
    };
  }, [gesture]);

  return {
    ...actions,
    project: history.project,
    canUndo: history.undoStack.length > 0,
    canRedo: history.redoStack.length > 0,
  };
}
