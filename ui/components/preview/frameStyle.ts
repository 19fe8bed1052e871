import type { CSSProperties } from "react";
import type { Frame } from "../../model/stage";

/** Puts an absolutely positioned element from the stage's corner onto a frame. */
export const frameStyle = ({ x, y, w, h, rotation }: Frame): CSSProperties => ({
  width: w,
  height: h,
  transform: `translate(${x}px, ${y}px) rotate(${rotation}rad)`,
});
