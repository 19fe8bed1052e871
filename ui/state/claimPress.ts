import type { PointerEvent } from "react";

/**
 * Takes a press of the main button for a gesture, and tells whether it was one. The browser then
 * leaves the focus alone, so it is dropped here: a field that kept it would swallow the shortcuts.
 */
export function claimPress(event: PointerEvent): boolean {
  if (event.button !== 0) return false;
  event.preventDefault();
  event.stopPropagation();
  if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
  return true;
}
