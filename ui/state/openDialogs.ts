import { createContext, useContext, useEffect, useMemo, useRef } from "react";

/** The modal dialogs that are open, which cover the editor from its shortcuts. */
export interface OpenDialogs {
  /** Counts one more until the returned function is called. */
  opened: () => () => void;
  isAnyOpen: () => boolean;
}

export function useOpenDialogs(): OpenDialogs {
  const count = useRef(0);
  return useMemo(
    () => ({
      opened: () => {
        count.current++;
        return () => count.current--;
      },
      isAnyOpen: () => count.current > 0,
    }),
    [],
  );
}

export const OpenDialogsContext = createContext<OpenDialogs | null>(null);

/** Counts the calling dialog as open while it is shown. */
export function useModalDialog() {
  const dialogs = useContext(OpenDialogsContext);
  useEffect(() => dialogs?.opened(), [dialogs]);
}
