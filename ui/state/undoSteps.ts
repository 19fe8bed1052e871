import { createContext, useContext, useRef } from "react";
import type { StepKey } from "../model/history";

/** Runs `commit`, whose edits join the step of the edits committed before under `key`. */
export type JoinStep = (key: StepKey, commit: () => void) => void;

export const UndoStepContext = createContext<JoinStep>((_key, commit) => commit());

/**
 * One undo step for all that a press of a control changes, or all that is typed during one visit
 * of a field: "200" is not 2, then 20, then 200. `begin` starts the next step, and the commits that
 * `join` runs belong to the latest.
 */
export function useUndoStep() {
  const joinStep = useContext(UndoStepContext);
  const key = useRef<StepKey>({});
  return {
    begin: () => {
      key.current = {};
    },
    join: (commit: () => void) => joinStep(key.current, commit),
  };
}
