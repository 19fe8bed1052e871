import { Icon } from "../common/Icon";

interface IconButtonProps {
  path: string;
  filled?: boolean;
  label?: string;
  onClick: () => void;
}

export function IconButton({ path, filled, label, onClick }: IconButtonProps) {
  return (
    <button className="preview-icon-btn" title={label} aria-label={label} onClick={onClick}>
      <Icon path={path} filled={filled} />
    </button>
  );
}

interface SliderProps {
  value: number;
  max: number;
  step: number;
  onChange: (value: number) => void;
}

/** A slider from 0 whose track is coloured up to the thumb. */
export function Slider({ value, max, step, onChange }: SliderProps) {
  const percent = (value / max) * 100;
  return (
    <input
      type="range"
      className="styled-slider"
      min={0}
      max={max}
      step={step}
      value={value}
      style={{ background: `linear-gradient(to right, #007acc ${percent}%, #3a3f4d ${percent}%)` }}
      onChange={(event) => onChange(event.target.valueAsNumber)}
    />
  );
}
