import { useUndoStep } from "../../../state/undoSteps";
import { classNames } from "../../common/classNames";

export interface Range {
  min: number;
  max: number;
  step?: number;
}

interface RangeInputProps extends Range {
  /** The slider's accessible name. */
  label: string;
  className: string;
  value: number;
  onChange: (value: number) => void;
}

/** A drag is one undo step, and so is each press of a key. */
export function RangeInput({ label, className, onChange, ...props }: RangeInputProps) {
  const step = useUndoStep();
  return (
    <input
      type="range"
      className={classNames("field-range", className)}
      aria-label={label}
      onPointerDown={step.begin}
      onKeyDown={step.begin}
      onChange={(event) => step.join(() => onChange(event.target.valueAsNumber))}
      {...props}
    />
  );
}
