import { memo, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { findClip } from "../../model/project";
import { textClipRect } from "../../model/stage";
import {
  applyTextMeasurement,
  collectTextClips,
  isLongText,
  measuredPieces,
  outlineShadows,
  scaleByReferenceWidth,
  type Size,
  textBackground,
  textBlockOffset,
  type TextEntry,
  type TextMeasurement,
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

/**
 * A long text a frame after it changed, the one before until then: laying out a long text takes
 * long, so each copy of it is laid out in a frame of its own rather than all in the one that
 * changed it. A short text is given at once.
 */
function useLaterWhenLong(text: string) {
  const isLong = isLongText(text);
  const [later, setLater] = useState("");
  useEffect(() => {
    if (!isLong) {
      // A long text that gave way to a short one must not come back with the next long one.
      if (later) setLater("");
      return;
    }
    if (later === text) return;
    // After the next frame, in which the copy that changed before has been laid out.
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = requestAnimationFrame(() => (timer = setTimeout(() => setLater(text))));
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [isLong, text, later]);
  return isLong ? later : text;
}

const TextOverlayItem = memo(function TextOverlayItem(props: ItemProps) {
  const { id, content, layout, visible, viewport, fontLoadRevision, onProjectChange } = props;
  const referenceRef = useRef<HTMLDivElement>(null);
  const [referenceSize, setReferenceSize] = useState<Size>({ w: 0, h: 0 });
  const shownText = useLaterWhenLong(content);
  const outlineText = useLaterWhenLong(shownText);
  const referenceText = useLaterWhenLong(outlineText);

  // The text is measured in a hidden copy laid out at the reference frame's size, which the
  // preview's size cannot change: a project stays as it was stored in a window of any size.
  const pieces = useMemo(() => measuredPieces(referenceText), [referenceText]);
  const measured = useRef<{ key: string; measurement: TextMeasurement } | null>(null);
  useLayoutEffect(() => {
    const reference = referenceRef.current;
    if (!reference) return;
    // Read now as well, so that a new text is placed by its size before it is first painted.
    const readSize = () => {
      const size = { w: reference.scrollWidth, h: reference.scrollHeight };
      setReferenceSize((known) => (known.w === size.w && known.h === size.h ? known : size));
      return size;
    };
    readSize();
    // Only a measurement of the clip's text is stored, not one of the text that it held before.
    if (referenceText !== content) return;
    const apply = (measurement: TextMeasurement) =>
      onProjectChange((project) =>
        findClip(project, id)?.clip.content === content
          ? applyTextMeasurement(project, id, measurement)
          : project,
      );
    let stop = () => {};
    const observer = new ResizeObserver(() => {
      const size = readSize();
      stop();
      // Storing a measurement changes the layout, which brings the item here again: the same text
      // in the same style and size is laid out alike, and a long one is not measured twice.
      const { style, dataset } = reference;
      const key = JSON.stringify([style.cssText, dataset.align, size, fontLoadRevision, content]);
      if (measured.current?.key === key) return apply(measured.current.measurement);
      // A short text is measured at once, as soon as it is laid out. The first look into a long
      // one's layout takes long, and comes in a task after the one that laid it out.
      const later = isLongText(content);
      stop = measureTextLayout(
        reference,
        (measurement) => {
          measured.current = { key, measurement };
          apply(measurement);
        },
        later,
      );
    });
    observer.observe(reference);
    return () => {
      observer.disconnect();
      stop();
    };
  }, [id, content, referenceText, layout, props.canvasRatio, fontLoadRevision, onProjectChange]);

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
          data-text={outlineText}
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
          {shownText}
        </div>
      </div>
      <div className="text-overlay-reference">
        <div
          ref={referenceRef}
          className="text-overlay-text"
          data-align={style.textAlign}
          style={{ ...font, fontSize: style.fontSize, letterSpacing: style.letterSpacing }}
        >
          {pieces}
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
