import { type PointerEvent, useState } from "react";
import type { Handle, HandleDrag } from "../../model/stageTransform";
import type { Point } from "../../model/types";
import { trackPointer } from "../../state/trackPointer";
import { useUndoStep } from "../../state/undoSteps";

export type ToStagePoint = (event: { clientX: number; clientY: number }) => Point;

interface DragRules<Subject> {
  /** Whether the press has become a drag. Once it has, it stays one. */
  begins: (drag: HandleDrag) => boolean;
  onCommit: (subject: Subject, drag: HandleDrag) => void;
  /** The press was released without having become a drag. */
  onClick?: (point: Point) => void;
}

/**
 * Follows a pressed handle. What is being dragged is kept as it was at the press, since playback
 * may move on meanwhile.
 */
export function useHandleDrag<Subject>(toStagePoint: ToStagePoint, rules: DragRules<Subject>) {
  const [running, setRunning] = useState<{ subject: Subject; drag: HandleDrag } | null>(null);
  // A group commits each of its clips.
  const step = useUndoStep();

  const press = (subject: Subject, event: PointerEvent, handle: Handle) => {
    step.begin();
    const from = toStagePoint(event);
    let drag: HandleDrag | null = null;
    const follow = (to: Point, snap: boolean) => {
      const next = { handle, from, to, snap };
      if (!drag && !rules.begins(next)) return;
      drag = next;
      setRunning({ subject, drag });
    };
    follow(from, false);
    trackPointer(event, {
      onMove: (move) => follow(toStagePoint(move), move.shiftKey),
      onRelease: () => {
        setRunning(null);
        const done = drag;
        if (done) step.join(() => rules.onCommit(subject, done));
        else rules.onClick?.(from);
      },
    });
  };

  return { running, press };
}
