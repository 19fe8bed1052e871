import { memo, useLayoutEffect, useRef, useState } from "react";
import { textClipRect } from "../../model/stage";
import {
  applyTextMeasurement,
  collectTextClips,
  scaleByReferenceWidth,
  type Size,
  textBackground,
  textBlockOffset,
  type TextEntry,
} from "../../model/textOverlay";
import { fontList, textStyleOf } from "../../model/textStyle";
import type { KivoProject, Rect, UpdateProject } from "../../model/types";
import { measureTextLayout } from "../../preview/measureTextLayout";
import { frameStyle } from "./frameStyle";

interface Measuring {
  viewport: Rect;
  fontLoadRevision: number;
  /** Leaves no undo entry: a measurement is not the user's edit. */
  onProjectChange: UpdateProject;
}

/** While an item has this class it stands upright in the stage's corner. */
const MEASURING_CLASS = "is-measuring";

const TextOverlayItem = memo(function TextOverlayItem(props: TextEntry & Measuring) {
  const { id, content, layout, visible, viewport, fontLoadRevision, onProjectChange } = props;
  const itemRef = useRef<HTMLDivElement>(null);
  const blockRef = useRef<HTMLDivElement>(null);
  const [blockSize, setBlockSize] = useState<Size>({ w: 0, h: 0 });

  // Every new layout is measured, the one that a measurement has just written too. That ends after
  // one round, because the result does not depend on where the box is or how it is turned.
  useLayoutEffect(() => {
    const [item, block] = [itemRef.current, blockRef.current];
    if (!item || !block) return;
    const readSize = () => {
      const size = { w: block.scrollWidth, h: block.scrollHeight };
      setBlockSize((known) => (known.w === size.w && known.h === size.h ? known : size));
      return size;
    };
    readSize();
    // The first notice comes just before painting. Only then has the viewport caught up with a
    // project of another ratio, and a box grown for the wrong one would never shrink back.
    const observer = new ResizeObserver(() => {
      item.classList.add(MEASURING_CLASS);
      const size = readSize();
      const measurement = measureTextLayout(block, viewport.w);
      item.classList.remove(MEASURING_CLASS);
      if (!measurement) return;
      onProjectChange((project) => applyTextMeasurement(project, id, size, measurement, viewport));
    });
    observer.observe(block);
    return () => observer.disconnect();
  }, [id, content, layout, viewport, fontLoadRevision, onProjectChange]);

  const style = textStyleOf(layout);
  const frame = textClipRect(layout, viewport);
  const fontPx = scaleByReferenceWidth(style.fontSize, viewport.w);
  const offset = textBlockOffset(style, fontPx, frame, blockSize);

  return (
    <div
      ref={itemRef}
      className="text-overlay-item"
      style={{
        ...frameStyle(frame),
        background: textBackground(style),
        visibility: visible ? undefined : "hidden",
      }}
    >
      <div
        ref={blockRef}
        className="text-overlay-block"
        data-align={style.textAlign}
        data-text={content}
        style={{
          transform: `translate(${offset.x}px, ${offset.y}px)`,
          color: style.textColor,
          opacity: style.opacity,
          fontFamily: fontList(style.fontFamily),
          fontSize: fontPx,
          fontWeight: style.fontWeight,
          fontStyle: style.fontStyle,
          lineHeight: style.lineHeight,
          letterSpacing: style.letterSpacing,
          ...{ "--outline": `${style.outlineWidth}px ${style.outlineColor}` },
        }}
      >
        {content}
      </div>
    </div>
  );
});

interface TextOverlayLayerProps extends Measuring {
  project: KivoProject;
  playheadMs: number;
  editedClipId?: string;
}

/** Lays the text clips over the canvas, and writes how they came out into the project. */
export function TextOverlayLayer(props: TextOverlayLayerProps) {
  const { project, playheadMs, editedClipId, ...measuring } = props;
  return (
    <div className="text-overlay-layer">
      {collectTextClips(project, playheadMs, editedClipId).map((entry) => (
        <TextOverlayItem key={entry.id} {...entry} {...measuring} />
      ))}
    </div>
  );
}
