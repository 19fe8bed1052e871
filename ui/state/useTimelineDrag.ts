import { type PointerEvent, useCallback, useRef, useState } from "react";
import { probeMedia } from "../bridge/media";
import {
  DRAG_CLICK_TOLERANCE_PX,
  draggedDurationMs,
  type DragState,
  type DropTarget,
  dropTargetAt,
  isBeyond,
} from "../model/gestures";
import { isLibraryItem } from "../model/media";
import type { SnapView } from "../model/snap";
import { dragScrollSpeed } from "../model/timelineView";
import type { DragPayload, Point } from "../model/types";
import {
  isOverLanes,
  type LaneArea,
  pointerPosition,
  startAutoScroll,
  toContent,
  toViewport,
} from "./laneArea";
import { trackPointer } from "./trackPointer";
import { useDrop } from "./useDrop";
import type { Editor } from "./useEditor";

/**
 * A library medium, or one still loading, is probed only now, so that its preview on the lanes gets
 * its true length.
 */
async function withProbeData(payload: DragPayload): Promise<DragPayload> {
  if (payload.type === "clip" || payload.data.mediaInfo) return payload;
  if (!isLibraryItem(payload.data) && !payload.data.isLoading) return payload;
  try {
    return {
      ...payload,
      data: { ...payload.data, mediaInfo: await probeMedia(payload.data.path) },
    };
  } catch (error) {
    console.warn("Failed to probe the dragged medium", payload.data.path, error);
    return payload;
  }
}

const isWhereItWas = ({ type, data }: DragPayload, target: DropTarget) =>
  type === "clip" &&
  data.srcTrackId === target.trackId &&
  data.srcStartMs === target.snappedStartMs;

function autoScrollSpeed(area: HTMLElement, position: Point): number {
  const { x, y } = toViewport(area, position);
  return y >= 0 && y <= area.offsetHeight ? dragScrollSpeed(x, area.offsetWidth) : 0;
}

/** Carries a medium or a clip over the lanes, scrolling them at their edges, and drops it. */
export function useTimelineDrag(editor: Editor, view: SnapView) {
  const onDrop = useDrop(editor);
  const [dragState, setDragState] = useState<DragState | null>(null);
  // Drags begin in other panels too, so the timeline hands its lanes over when it shows them.
  const lanes = useRef<LaneArea | null>(null);
  const attachLanes = useCallback((area: LaneArea | null) => {
    lanes.current = area;
  }, []);

  /** A press that never becomes a drag drops nothing; `onEnd` hears which of the two it was. */
  function startPointerDrag(
    press: PointerEvent<HTMLElement>,
    pressed: DragPayload,
    onEnd: (moved: boolean, release: globalThis.PointerEvent) => void,
  ) {
    const laneArea = lanes.current;
    const area = laneArea?.element ?? null;
    const { left, top, width, height } = press.currentTarget.getBoundingClientRect();
    const startPos = pointerPosition(press);
    const offset = { x: startPos.x - left, y: startPos.y - top };
    let payload = pressed;
    let currentPos = startPos;
    let reachMs = 0;
    let phase: "pressed" | "dragging" | "ended" = "pressed";
    let stopAutoScroll: (() => void) | null = null;

    function findTarget(): DropTarget | null {
      const project = editor.getProject();
      if (!laneArea || !area || !project || !isOverLanes(area, currentPos)) return null;
      const { x, y } = toContent(area, currentPos);
      const [trackId] = laneArea.trackIdsBetween(y, y);
      if (trackId === undefined) return null;
      return dropTargetAt(payload, trackId, x - offset.x, { ...view, project });
    }

    function show() {
      const target = findTarget();
      if (area && target) {
        const endMs = target.snappedStartMs + draggedDurationMs(payload);
        reachMs = Math.max(reachMs, endMs, toContent(area, currentPos).x / view.pixelsPerMs);
      }
      const originalSize = { width, height };
      setDragState({ ...payload, currentPos, offset, originalSize, target, reachMs });
    }

    function begin() {
      phase = "dragging";
      stopAutoScroll = area && startAutoScroll(area, () => autoScrollSpeed(area, currentPos), show);
      void withProbeData(pressed).then((probed) => {
        if (phase !== "dragging" || probed === pressed) return;
        payload = probed;
        show();
      });
    }

    trackPointer(press, {
      onMove(event) {
        currentPos = pointerPosition(event);
        if (phase === "pressed" && isBeyond(startPos, currentPos, DRAG_CLICK_TOLERANCE_PX)) begin();
        if (phase === "dragging") show();
      },
      onRelease(event) {
        const moved = phase === "dragging";
        const target = moved && event.type === "pointerup" ? findTarget() : null;
        phase = "ended";
        stopAutoScroll?.();
        setDragState(null);
        onEnd(moved, event);
        if (target && !isWhereItWas(payload, target)) {
          onDrop(payload, target.trackId, target.snappedStartMs);
        }
      },
    });
  }

  return { dragState, startPointerDrag, attachLanes };
}
