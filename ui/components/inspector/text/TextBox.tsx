import { type CSSProperties, useEffect, useRef } from "react";
import { useUndoStep } from "../../../state/undoSteps";
import type { ClipPanelProps } from "../InspectorProps";

interface TextBoxProps extends Pick<
  ClipPanelProps,
  "clip" | "textFocusRequest" | "onClearFocusRequest"
> {
  label: string;
  placeholder: string;
  text: string;
  font?: CSSProperties;
  onChange: (text: string) => void;
}

/** A clip's text. It takes the keyboard when the root asks for that on the clip's behalf. */
export function TextBox(props: TextBoxProps) {
  const { clip, textFocusRequest, onClearFocusRequest } = props;
  const box = useRef<HTMLTextAreaElement>(null);
  const visit = useUndoStep();

  useEffect(() => {
    if (textFocusRequest?.clipId !== clip.id) return;
    // A frame later, so that the double-click that asked cannot take the focus back.
    const frame = requestAnimationFrame(() => {
      box.current?.focus();
      box.current?.select();
      onClearFocusRequest();
    });
    return () => cancelAnimationFrame(frame);
  }, [clip.id, textFocusRequest, onClearFocusRequest]);

  return (
    <textarea
      ref={box}
      className="inspector-text-box"
      aria-label={props.label}
      placeholder={props.placeholder}
      style={props.font}
      value={props.text}
      onFocus={visit.begin}
      onPointerDown={visit.begin}
      onChange={(event) => visit.join(() => props.onChange(event.target.value))}
    />
  );
}
