import { classNames } from "../../common/classNames";
import "./fields.css";

export type StepDirection = 1 | -1;

interface StepperProps {
  className: string;
  upClassName: string;
  downClassName?: string;
  symbols?: [up: string, down: string];
  upDisabled?: boolean;
  downDisabled?: boolean;
  onStep: (direction: StepDirection) => void;
}

/** The pair of step buttons beside a field. The field takes the keyboard, so Tab skips them. */
export function Stepper({
  className,
  upClassName,
  downClassName = upClassName,
  symbols = ["▲", "▼"],
  upDisabled,
  downDisabled,
  onStep,
}: StepperProps) {
  return (
    <div className={classNames("field-stepper", className)}>
      <button className={upClassName} tabIndex={-1} disabled={upDisabled} onClick={() => onStep(1)}>
        {symbols[0]}
      </button>
      <button
        className={downClassName}
        tabIndex={-1}
        disabled={downDisabled}
        onClick={() => onStep(-1)}
      >
        {symbols[1]}
      </button>
    </div>
  );
}
