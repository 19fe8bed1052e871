import type { PointerEvent } from "react";
import type { Frame } from "../../model/stage";
import {
  CORNER_HANDLES,
  type Handle,
  handleDirection,
  RESIZE_HANDLES,
  resizeCursorForHandle,
  type ResizeHandle,
} from "../../model/stageTransform";
import { claimPress } from "../../state/claimPress";
import { classNames } from "../common/classNames";
import { Icon } from "../common/Icon";
import { frameStyle } from "./frameStyle";

const ROTATE_ICON =
  "M21 4v6h-6M3 20v-6h6M4.5 9a8 8 0 0 1 13-2.7L21 10M3 14l3.5 3.7a8 8 0 0 0 13-2.7";

const ROTATE_CURSOR_SVG =
  '<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24"><path fill="white" ' +
  'stroke="black" stroke-width="1.5" stroke-linejoin="round" d="M11 1v3a9 9 0 1 1-8 9h4a5 5 0 1 0 4-5v3L5 6z"/></svg>';
const ROTATE_CURSOR = `url(data:image/svg+xml;base64,${btoa(ROTATE_CURSOR_SVG)}) 12 12, auto`;

/** How far the middle of a rotation handle lies outside its corner, on each axis. */
const ROTATE_HANDLE_OUTSET_PX = 16;

function handlePosition(handle: ResizeHandle, outsetPx = 0) {
  const { x, y } = handleDirection(handle);
  const along = (direction: number) => `calc(${50 + direction * 50}% + ${direction * outsetPx}px)`;
  return { left: along(x), top: along(y) };
}

interface TransformBoxProps {
  frame: Frame;
  /** A group is only scaled as a whole, by its corners. */
  isGroup?: boolean;
  rotatable?: boolean;
  onPress: (event: PointerEvent, handle: Handle) => void;
}

/** A frame with its handles. */
export function TransformBox({ frame, isGroup, rotatable = true, onPress }: TransformBoxProps) {
  const pressing = (handle: Handle) => (event: PointerEvent) => {
    if (claimPress(event)) onPress(event, handle);
  };
  return (
    <div
      className={classNames("transform-box", isGroup && "group-box")}
      style={frameStyle(frame)}
      onPointerDown={pressing("move")}
    >
      {(isGroup ? CORNER_HANDLES : RESIZE_HANDLES).map((handle) => (
        <div
          key={handle}
          className="resize-handle"
          data-handle={handle}
          style={{
            ...handlePosition(handle),
            cursor: resizeCursorForHandle(handle, frame.rotation),
          }}
          onPointerDown={pressing(handle)}
        />
      ))}
      {rotatable &&
        CORNER_HANDLES.map((corner) => (
          <div
            key={corner}
            className="rotate-handle"
            style={{
              ...handlePosition(corner, ROTATE_HANDLE_OUTSET_PX),
              cursor: ROTATE_CURSOR,
              transform: `rotate(${-frame.rotation}rad)`,
            }}
            onPointerDown={pressing("rotate")}
          >
            <Icon path={ROTATE_ICON} />
          </div>
        ))}
    </div>
  );
}
