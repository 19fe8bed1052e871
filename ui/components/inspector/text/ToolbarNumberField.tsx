import { clamp } from "../../../model/math";
import { parseNumberWithin, stepDecimals } from "../../../model/numberText";
import { classNames } from "../../common/classNames";
import { type StepDirection, Stepper } from "../fields/Stepper";
import { useTypedText } from "../fields/useTypedText";

interface ToolbarNumberFieldProps {
  label: string;
  className: string;
  value: number;
  min: number;
  max: number;
  step: number;
  onChange: (value: number) => void;
}

export function ToolbarNumberField(props: ToolbarNumberFieldProps) {
  const { label, className, value, min, max, step, onChange } = props;
  const { draft, inputProps } = useTypedText(value, (text) => {
    const typed = parseNumberWithin(text, min, max);
    if (typed !== null) onChange(typed);
  });
  const decimals = stepDecimals(step);

  function onStep(direction: StepDirection) {
    onChange(clamp(value + direction * step, min, max));
  }

  return (
    <div className={classNames("toolbar-item", className)}>
      <span className="toolbar-label">{label}</span>
      <div className="number-input-with-arrows field-box">
        <input
          type="text"
          className="toolbar-number-input"
          aria-label={label}
          value={draft ?? (decimals > 0 ? value.toFixed(decimals) : value)}
          {...inputProps}
        />
        <Stepper
          className="number-input-arrows"
          upClassName="arrow-btn up"
          downClassName="arrow-btn down"
          symbols={["+", "-"]}
          onStep={onStep}
        />
      </div>
    </div>
  );
}
