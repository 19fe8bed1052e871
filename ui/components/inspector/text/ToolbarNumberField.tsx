import { clamp } from "../../../model/math";
import { parseNumberWithin, stepDecimals } from "../../../model/numberText";
import { classNames } from "../../common/classNames";
import { type StepDirection, Stepper } from "../fields/Stepper";
import { useUndoStep } from "../../../state/undoSteps";
import { useDraft } from "../fields/useDraft";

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
  const [draft, setDraft] = useDraft(value);
  const visit = useUndoStep();
  const decimals = stepDecimals(step);

  function onType(text: string) {
    setDraft(text);
    const typed = parseNumberWithin(text, min, max);
    if (typed !== null) onChange(typed);
  }

  function onStep(direction: StepDirection) {
    setDraft(null);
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
          onFocus={visit.begin}
          onPointerDown={visit.begin}
          onChange={(event) => visit.join(() => onType(event.target.value))}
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
