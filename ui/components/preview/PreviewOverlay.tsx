import { useRef } from "react";
import { toDegrees, wrapDegrees } from "../../model/math";
import { findClip } from "../../model/project";
import type { Frame } from "../../model/stage";
import {
  collectTransformTargets,
  computeGroupBounds,
  dragFrame,
  dragGroupFrame,
  dragLayout,
  exceedsDragThreshold,
  hitTestClipAt,
  isRotatable,
  layoutAtFrame,
  type TransformTarget,
} from "../../model/stageTransform";
import type { ClipLayout, KivoProject, Point, Rect } from "../../model/types";
import { useStableCallback } from "../../state/useStableCallback";
import { frameStyle } from "./frameStyle";
import { TransformBox } from "./TransformBox";
import { type ToStagePoint, useHandleDrag } from "./useHandleDrag";

export interface SelectionProps {
  selectedClipIds: string[];
  onSelectClip: (clipId: string) => void;
  onClearSelection: () => void;
  /** Replaces the whole layout, as an undoable edit. */
  onUpdateClipLayout: (clipId: string, layout: ClipLayout) => void;
}

interface OverlayProps {
  selected: TransformTarget[];
  toStagePoint: ToStagePoint;
  commit: (target: TransformTarget, toLayout: (target: TransformTarget) => ClipLayout) => void;
}

/** Only the frame follows the pointer; the clip changes once, at the release. */
function TransformOverlay(props: OverlayProps & { onClick: (point: Point) => void }) {
  const { running, press } = useHandleDrag<TransformTarget>(props.toStagePoint, {
    begins: (drag) => drag.handle !== "move" || exceedsDragThreshold(drag),
    onCommit: (target, drag) => props.commit(target, (newest) => dragLayout(newest, drag)),
    onClick: props.onClick,
  });
  const target = running?.subject ?? props.selected[0];
  if (!target) return null;
  const drag = running?.drag;
  const frame = drag ? dragFrame(target.rectPx, drag) : target.rectPx;
  return (
    <>
      <TransformBox
        frame={frame}
        rotatable={isRotatable(target)}
        onPress={(event, handle) => press(target, event, handle)}
      />
      {drag?.handle === "rotate" && (
        <div className="rotation-tip" style={{ left: drag.to.x, top: drag.to.y }}>
          {wrapDegrees(toDegrees(frame.rotation)).toFixed(1)}°
        </div>
      )}
    </>
  );
}

function GroupTransformOverlay({ selected, toStagePoint, commit }: OverlayProps) {
  const { running, press } = useHandleDrag<TransformTarget[]>(toStagePoint, {
    begins: ({ from, to }) => from.x !== to.x || from.y !== to.y,
    onCommit(members, drag) {
      const bounds = computeGroupBounds(members);
      for (const member of members) {
        const frame = dragGroupFrame(member.rectPx, bounds, drag);
        commit(member, (newest) => layoutAtFrame(newest, frame));
      }
    },
  });
  const members = running?.subject ?? selected;
  if (members.length === 0) return null;
  const bounds = computeGroupBounds(members);
  const drafted = (frame: Frame) => (running ? dragGroupFrame(frame, bounds, running.drag) : frame);
  return (
    <>
      {members.map(({ id, rectPx }) => (
        <div key={id} className="outline-dashed" style={frameStyle(drafted(rectPx))} />
      ))}
      <TransformBox
        isGroup
        frame={drafted(bounds)}
        onPress={(event, handle) => press(members, event, handle)}
      />
    </>
  );
}

interface PreviewOverlayProps extends SelectionProps {
  project: KivoProject;
  playheadMs: number;
  viewport: Rect;
}

/** Selects clips by a press on their picture, and moves, resizes and rotates the selected ones. */
export function PreviewOverlay(props: PreviewOverlayProps) {
  const { project, playheadMs, viewport, selectedClipIds, onUpdateClipLayout } = props;
  const layer = useRef<HTMLDivElement>(null);
  const targets = collectTransformTargets(project, viewport, playheadMs);
  const selected = targets.filter(({ id }) => selectedClipIds.includes(id));

  const toStagePoint: ToStagePoint = ({ clientX, clientY }) => {
    const origin = layer.current?.getBoundingClientRect() ?? { x: 0, y: 0 };
    return { x: clientX - origin.x, y: clientY - origin.y };
  };
  const selectAt = (point: Point, onMiss?: () => void) => {
    const clipId = hitTestClipAt(targets, point);
    if (clipId === undefined) onMiss?.();
    else props.onSelectClip(clipId);
  };

  // The layout may have changed since the press: leaving a field of the inspector commits it.
  const commit: OverlayProps["commit"] = useStableCallback((target, toLayout) => {
    const layout = findClip(project, target.id)?.clip.layout ?? target.layout;
    onUpdateClipLayout(target.id, toLayout({ ...target, layout }));
  });

  const overlay = { selected, toStagePoint, commit };
  return (
    <div
      ref={layer}
      className="preview-overlay"
      onPointerDown={(event) => selectAt(toStagePoint(event), props.onClearSelection)}
    >
      {selectedClipIds.length > 1 ? (
        <GroupTransformOverlay {...overlay} />
      ) : (
        <TransformOverlay {...overlay} onClick={selectAt} />
      )}
    </div>
  );
}
