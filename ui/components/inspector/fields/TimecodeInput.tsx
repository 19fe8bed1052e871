import { formatTimecode, parseTimecode } from "../../../model/timecode";
import { classNames } from "../../common/classNames";
import { Stepper } from "./Stepper";
import { useTypedText } from "./useTypedText";

interface TimecodeInputProps {
  /** The field's accessible name. */
  label: string;
  valueMs: number;
  fps: number;
  onChange: (ms: number) => void;
  className?: string;
}

export function TimecodeInput({ label, valueMs, fps, onChange, className }: TimecodeInputProps) {
  // An untouched text is not read back: it is rounded to frames, and would move the time.
  const { draft, inputProps } = useTypedText(valueMs, (text) => {
    const typedMs = parseTimecode(text, fps);
    if (typedMs !== null) onChange(typedMs);
  });

  return (
    <div className="custom-timecode-input field-box">
      <input
        type="text"
        className={classNames("custom-timecode-field", className)}
        aria-label={label}
        placeholder="00:00:00:00"
        spellCheck={false}
        value={draft ?? formatTimecode(valueMs, fps)}
        {...inputProps}
      />
      <Stepper
        className="custom-timecode-stepper"
        upClassName="custom-timecode-step-btn"
        onStep={(direction) => onChange(Math.max(0, valueMs + direction * Math.round(1000 / fps)))}
      />
    </div>
  );
}
