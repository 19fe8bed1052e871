import { createPortal } from "react-dom";
import type { DragState } from "../../model/gestures";
import { AssetCardFace } from "../assets/AssetCardFace";

/** The copy of a medium's card that follows the pointer until it reaches the lanes. */
export function DragGhost({ drag }: { drag: DragState & { type: "asset" } }) {
  const { currentPos, offset, originalSize } = drag;
  return createPortal(
    <div
      className="dragging-asset-preview"
      style={{ left: currentPos.x - offset.x, top: currentPos.y - offset.y, ...originalSize }}
    >
      <div className="asset-card asset-dragging-preview">
        <AssetCardFace item={drag.data} />
      </div>
    </div>,
    document.body,
  );
}
