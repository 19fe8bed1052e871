import "./splitPanes.css";
import { Children, type ReactNode, type RefObject, useLayoutEffect, useRef, useState } from "react";
import { movePaneBorder, scalePanes, splitBorderPx } from "../../model/splitPanes";
import { trackPointer } from "../../state/trackPointer";
import { useStableCallback } from "../../state/useStableCallback";

/** "x" lays the panes side by side, "y" stacks them. */
type Axis = "x" | "y";
type Container = RefObject<HTMLDivElement | null>;

/** A reference for the container, whose length along the axis is reported whenever it changes. */
function useContainer(axis: Axis, onLength: (lengthPx: number) => void): Container {
  const container = useRef<HTMLDivElement>(null);
  const report = useStableCallback(onLength);
  useLayoutEffect(() => {
    const observer = new ResizeObserver(([entry]) => {
      const lengthPx = entry?.contentRect[axis === "x" ? "width" : "height"];
      if (lengthPx) report(lengthPx);
    });
    if (container.current) observer.observe(container.current);
    return () => observer.disconnect();
  }, [axis, report]);
  return container;
}

interface ResizeHandleProps {
  axis: Axis;
  container: Container;
  /** The pointer's place along the container, and the container's length. */
  onDrag: (offsetPx: number, lengthPx: number) => void;
}

function ResizeHandle({ axis, container, onDrag }: ResizeHandleProps) {
  const orientation = axis === "x" ? "vertical" : "horizontal";
  const onMove = ({ clientX, clientY }: PointerEvent) => {
    const box = container.current?.getBoundingClientRect();
    if (!box) return;
    if (axis === "x") onDrag(clientX - box.left, box.width);
    else onDrag(clientY - box.top, box.height);
  };
  return (
    <div
      className={`panel-resize-handle-${orientation}`}
      data-separator="true"
      data-resizable-separator="true"
      data-orientation={orientation}
      onPointerDown={(event) => {
        event.preventDefault();
        event.currentTarget.setPointerCapture(event.pointerId);
        trackPointer(event, { onMove });
      }}
    />
  );
}

interface SplitPaneProps {
  axis: Axis;
  /** The first pane's share of the container until the border is dragged. */
  initialSize: number;
  minSize: number;
  maxSize: number;
  children: [ReactNode, ReactNode];
}

/**
 * Two panes with a border that can be dragged. A dragged border keeps the second pane's length when
 * the container changes, as far as the limits allow: a banner above or a larger window gives its
 * room to the first pane, and the second one is as the user left it.
 */
export function SplitPane({ axis, initialSize, minSize, maxSize, children }: SplitPaneProps) {
  const limits = { minPx: minSize, maxPx: maxSize };
  const [lengthPx, setLengthPx] = useState<number | null>(null);
  const [restPx, setRestPx] = useState<number | null>(null);
  const container = useContainer(axis, setLengthPx);
  const onDrag = (offsetPx: number, draggedLengthPx: number) =>
    setRestPx(draggedLengthPx - splitBorderPx(offsetPx, draggedLengthPx, limits));
  const positionPx =
    restPx === null || lengthPx === null
      ? null
      : splitBorderPx(lengthPx - restPx, lengthPx, limits);
  return (
    <div ref={container} className={`split-panes along-${axis}`}>
      <div className="split-pane" style={{ flexBasis: positionPx ?? `${initialSize * 100}%` }}>
        {children[0]}
      </div>
      <ResizeHandle axis={axis} container={container} onDrag={onDrag} />
      <div className="split-pane rest" style={{ flexBasis: minSize }}>
        {children[1]}
      </div>
    </div>
  );
}

interface MultiSplitPaneProps {
  axis: Axis;
  /** The panes' proportions at the start. */
  panelSizes: number[];
  minSizes: number[];
  children: ReactNode;
}

/** Any number of panes, which keep their proportions when the container is resized. */
export function MultiSplitPane({ axis, panelSizes, minSizes, children }: MultiSplitPaneProps) {
  const [sizes, setSizes] = useState(panelSizes);
  const container = useContainer(axis, (lengthPx) => setSizes((old) => scalePanes(old, lengthPx)));
  const moveBorder = (index: number) => (offsetPx: number) =>
    setSizes((old) => movePaneBorder(old, minSizes, index, offsetPx));
  return (
    <div ref={container} className={`split-panes along-${axis}`}>
      {Children.map(children, (child, index) => (
        <>
          {index > 0 && (
            <ResizeHandle axis={axis} container={container} onDrag={moveBorder(index - 1)} />
          )}
          <div className="split-pane shared" style={{ flexGrow: sizes[index] }}>
            {child}
          </div>
        </>
      ))}
    </div>
  );
}
