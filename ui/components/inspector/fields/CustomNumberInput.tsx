import { parseLeadingNumber } from "../../../model/numberText";
import { classNames } from "../../common/classNames";
import { type StepDirection, Stepper } from "./Stepper";
import { useTypedText } from "./useTypedText";

interface CustomNumberInputProps {
  /** The field's accessible name. */
  label: string;
  value: number;
  onChange: (value: number) => void;
  min?: number;
  max?: number;
  step?: number;
  className?: string;
  unit?: string;
  disabled?: boolean;
}

/** The bounds hold the step buttons only; a typed number is reported as it is, once it is whole. */
export function CustomNumberInput(props: CustomNumberInputProps) {
  const { label, value, onChange, min, max, step = 1, className, unit, disabled } = props;
  const { draft, inputProps } = useTypedText(value, (text) => {
    const typed = parseLeadingNumber(text);
    if (typed !== null && !disabled) onChange(typed);
  });

  function onStep(direction: StepDirection) {
    if (disabled) return;
    if (direction > 0) onChange(Math.min(max ?? Infinity, value + step));
    else onChange(Math.max(min ?? -Infinity, value - step));
  }

  return (
    <div className="custom-number-input field-box">
      <input
        type="number"
        className={classNames("custom-number-field", className)}
        aria-label={label}
        {...{ min, max, step, disabled }}
        value={draft ?? value}
        {...inputProps}
      />
      <Stepper
        className="custom-number-stepper"
        upClassName="custom-number-step-btn"
        onStep={onStep}
      />
      {unit && <span className="unit">{unit}</span>}
    </div>
  );
}
