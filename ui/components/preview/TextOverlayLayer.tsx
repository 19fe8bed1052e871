import { memo, useLayoutEffect, useRef, useState } from "react";
import { textClipRect } from "../../model/stage";
import {
  applyTextMeasurement,
  collectTextClips,
  outlineShadows,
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

interface ItemProps extends TextEntry, Measuring {
  /** The box's height follows from the measured block through it. */
  canvasRatio: string | null | undefined;
}

const TextOverlayItem = memo(function TextOverlayItem(props: ItemProps) {
  const { id, content, layout, visible, viewport, fontLoadRevision, onProjectChange } = props;
  const referenceRef = useRef<HTMLDivElement>(null);
  const [referenceSize, setReferenceSize] = useState<Size>({ w: 0, h: 0 });

  // The text is measured in a hidden copy laid out at the reference frame's size, which the
  // preview's size cannot change: a project stays as it was stored in a window of any size.
  useLayoutEffect(() => {
    const reference = referenceRef.current;
    if (!reference) return;
    // Read now as well, so that a new text is placed by its size before it is first painted.
    const readSize = () => {
      const size = { w: reference.scrollWidth, h: reference.scrollHeight };
      setReferenceSize((known) => (known.w === size.w && known.h === size.h ? known : size));
    };
    readSize();
    const observer = new ResizeObserver(() => {
      readSize();
      const measurement = measureTextLayout(reference);
      if (measurement) onProjectChange((project) => applyTextMeasurement(project, id, measurement));
    });
    observer.observe(reference);
    return () => observer.disconnect();
  }, [id, content, layout, props.canvasRatio, fontLoadRevision, onProjectChange]);

  const style = textStyleOf(layout);
  const frame = textClipRect(layout, viewport);
  const toPreview = (value: number) => scaleByReferenceWidth(value, viewport.w);
  const fontPx = toPreview(style.fontSize);
  const blockSize = { w: toPreview(referenceSize.w), h: toPreview(referenceSize.h) };
  const outline = outlineShadows(toPreview(style.outlineWidth), style.outlineColor);
  const offset = textBlockOffset(style, fontPx, frame, blockSize);
  const font = {
    fontFamily: fontList(style.fontFamily),
    fontWeight: style.fontWeight,
    fontStyle: style.fontStyle,
    lineHeight: style.lineHeight,
  };

  return (
    <>
      <div
        className="text-overlay-item"
        style={{
          ...frameStyle(frame),
          background: textBackground(style),
          visibility: visible ? undefined : "hidden",
        }}
      >
        <div
          className="text-overlay-text text-overlay-block"
          data-align={style.textAlign}
          data-text={content}
          style={{
            ...font,
            transform: `translate(${offset.x}px, ${offset.y}px)`,
            color: style.textColor,
            opacity: style.opacity,
            fontSize: fontPx,
            letterSpacing: toPreview(style.letterSpacing),
            ...{ "--outline": outline, "--outline-color": style.outlineColor },
          }}
        >
          {content}
        </div>
      </div>
      <div className="text-overlay-reference">
        <div
          ref={referenceRef}
          className="text-overlay-text"
          data-align={style.textAlign}
          style={{ ...font, fontSize: style.fontSize, letterSpacing: style.letterSpacing }}
        >
          {content}
        </div>
      </div>
    </>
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
        <TextOverlayItem
          key={entry.id}
          {...entry}
          {...measuring}
          canvasRatio={project.canvas_ratio}
        />
      ))}
    </div>
  );
}
