import { type PointerEvent, useMemo, useRef, useState } from "react";
import { clipRange, type TimelineHint } from "../../model/gestures";
import { findClip } from "../../model/project";
import type { KivoClip, KivoProject, Point } from "../../model/types";
import { pointerPosition } from "../../state/laneArea";

const HOVER_TOOLTIP_DELAY_MS = 500;
const HOVER_TOOLTIP_HIDE_MS = 200;

/** The hint for the clip on which the pointer rests. */
export function useClipHover(project: KivoProject | null) {
  const [hover, setHover] = useState<{ clipId: string; position: Point } | null>(null);
  const pending = useRef({ show: 0, hide: 0, position: { x: 0, y: 0 } });

  const hoverHandlers = useMemo(() => {
    const timers = pending.current;
    return {
      onClipPointerEnter(event: PointerEvent, clip: KivoClip) {
        timers.position = pointerPosition(event);
        clearTimeout(timers.show);
        timers.show = window.setTimeout(
          () => setHover({ clipId: clip.id, position: timers.position }),
          HOVER_TOOLTIP_DELAY_MS,
        );
      },
      onClipPointerMove(event: PointerEvent) {
        const position = pointerPosition(event);
        timers.position = position;
        setHover((shown) => shown && { ...shown, position });
      },
      onClipPointerLeave() {
        clearTimeout(timers.show);
        clearTimeout(timers.hide);
        timers.hide = window.setTimeout(() => setHover(null), HOVER_TOOLTIP_HIDE_MS);
      },
    };
  }, []);

  // Looked up anew, so that an edit under the resting pointer shows.
  const clip = hover && findClip(project, hover.clipId)?.clip;
  // A clip that goes away is never left; forgotten now, it does not bring its hint back on undo.
  if (hover && !clip) setHover(null);
  const hoverHint: TimelineHint | null = hover && clip ? { ...hover, ...clipRange(clip) } : null;
  return { hoverHint, hoverHandlers };
}

export type HoverHandlers = ReturnType<typeof useClipHover>["hoverHandlers"];
