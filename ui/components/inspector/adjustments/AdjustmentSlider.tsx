import { useState } from "react";
import { clamp } from "../../../model/math";
import {
  formatWithStepDecimals,
  parseNumberWithin,
  roundToStepDecimals,
  stepDecimals,
} from "../../../model/numberText";
import { RangeInput } from "../fields/RangeInput";
import { Stepper } from "../fields/Stepper";
import { useTypedText } from "../fields/useTypedText";

interface AdjustmentSliderProps {
  label: string;
  value: number;
  min: number;
  max: number;
  step: number;
  unit: string;
  onChange: (value: number) => void;
}

/** A labelled slider with a field that shows as many decimals as the step has. */
export function AdjustmentSlider({ unit, ...slider }: AdjustmentSliderProps) {
  const { label, value, min, max, step, onChange } = slider;
  const text = formatWithStepDecimals(value, step);
  const [focused, setFocused] = useState(false);
  const { draft, inputProps } = useTypedText(value, (typedText) => {
    const typed = parseNumberWithin(typedText, min, max);
    if (typed !== null) onChange(typed);
  });

  return (
    <div className="adjustment-slider-item">
      <div className="adjustment-label">{label}</div>
      <div className="adjustment-controls">
        <RangeInput className="adjustment-range" {...slider} />
        <div className="adjustment-value-container field-box">
          <input
            type="text"
            className="adjustment-value-input"
            aria-label={label}
            inputMode={stepDecimals(step) > 0 ? "decimal" : undefined}
            value={draft ?? (focused ? text : text + unit)}
            {...inputProps}
            onFocus={() => setFocused(true)}
            onBlur={() => {
              setFocused(false);
              inputProps.onBlur();
            }}
          />
          <Stepper
            className="adjustment-arrows"
            upClassName="adjustment-arrow adjustment-arrow-up"
            downClassName="adjustment-arrow adjustment-arrow-down"
            upDisabled={value >= max}
            downDisabled={value <= min}
            onStep={(direction) => onChange(clamp(value + direction * step, min, max))}
          />
        </div>
      </div>
    </div>
  );
}

/** The same row, reporting values rounded to the step's decimals. */
export function AudioAdjustmentSlider({ onChange, ...props }: AdjustmentSliderProps) {
  return (
    <AdjustmentSlider
      {...props}
      onChange={(value) => onChange(roundToStepDecimals(value, props.step))}
    />
  );
}
