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

export function RangeInput({ label, className, onChange, ...props }: RangeInputProps) {
  return (
    <input
      type="range"
      className={classNames("field-range", className)}
      aria-label={label}
      onChange={(event) => onChange(event.target.valueAsNumber)}
      {...props}
    />
  );
}
