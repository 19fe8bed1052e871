interface PointerHandlers {
  onMove: (event: PointerEvent) => void;
  /** Also called when the system cancels the pointer. */
  onRelease?: (event: PointerEvent) => void;
}

/** Follows a pressed pointer anywhere in the window until it is released. */
export function trackPointer(press: { pointerId: number }, { onMove, onRelease }: PointerHandlers) {
  const tracking = new AbortController();
  const listen = (type: `pointer${"move" | "up" | "cancel"}`, handler: typeof onMove) =>
    window.addEventListener(
      type,
      (event) => {
        if (event.pointerId === press.pointerId) handler(event);
      },
      { signal: tracking.signal },
    );
  const release = (event: PointerEvent) => {
    tracking.abort();
    onRelease?.(event);
  };
  listen("pointermove", onMove);
  listen("pointerup", release);
  listen("pointercancel", release);
}
