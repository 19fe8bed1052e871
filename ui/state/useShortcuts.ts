import { useEffect } from "react";
import type { OpenDialogs } from "./openDialogs";

const isEditableTarget = (target: EventTarget | null) =>
  target instanceof HTMLElement &&
  (target.isContentEditable || ["INPUT", "TEXTAREA", "SELECT"].includes(target.tagName));

/** Backspace deletes and S splits, unless the user is typing or the timeline is covered. */
export function useShortcuts(
  { onDelete, onSplit }: { onDelete: () => void; onSplit: () => void },
  dialogs: OpenDialogs,
) {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (isEditableTarget(event.target) || dialogs.isAnyOpen()) return;
      if (event.key === "Backspace") {
        onDelete();
      } else if (event.key.toLowerCase() === "s") {
        event.preventDefault();
        onSplit();
      }
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [onDelete, onSplit, dialogs]);
}
