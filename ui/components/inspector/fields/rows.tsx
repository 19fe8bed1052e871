import type { ReactNode } from "react";
import { useI18n } from "../../../i18n/I18nProvider";
import { clamp, toRadians } from "../../../model/math";
import { displayedDegrees, type UpdateLayout } from "../../../model/transform";
import type { ClipLayout, Point } from "../../../model/types";
import { CustomNumberInput } from "./CustomNumberInput";
import { type Range, RangeInput } from "./RangeInput";

interface FieldRowProps {
  label: string;
  /** The class of the row's controls. */
  className: string;
  children: ReactNode;
}

export function FieldRow({ label, className, children }: FieldRowProps) {
  return (
    <div className="transform-section inline">
      <div className="transform-label">{label}</div>
      <div className={className}>{children}</div>
    </div>
  );
}

interface SliderRowProps extends Range {
  label: string;
  value: number;
  unit: string;
  onChange: (value: number) => void;
}

/** A slider and a number field for the same value. */
export function SliderRow({ unit, ...field }: SliderRowProps) {
  return (
    <FieldRow label={field.label} className="slider-control-inline">
      <RangeInput className="slider-short" {...field} />
      <CustomNumberInput
        className="custom-number-small"
        {...field}
        value={Math.round(field.value)}
        unit={unit}
      />
    </FieldRow>
  );
}

/** A slider row from 0 to 100 %, for the values that mean nothing outside these bounds. */
export function PercentRow({
  onChange,
  ...row
}: Pick<SliderRowProps, "label" | "value" | "onChange">) {
  return (
    <SliderRow
      {...row}
      min={0}
      max={100}
      unit="%"
      onChange={(percent) => onChange(clamp(percent, 0, 100))}
    />
  );
}

interface LayoutRowProps {
  label: string;
  layout: ClipLayout;
  updateLayout: UpdateLayout;
}

export function OpacityRow({ label, layout, updateLayout }: LayoutRowProps) {
  return (
    <PercentRow
      label={label}
      value={(layout.opacity ?? 1) * 100}
      onChange={(percent) => updateLayout({ opacity: percent / 100 })}
    />
  );
}

export type AxisLabels = Record<keyof Point, string>;

interface PositionRowProps extends LayoutRowProps {
  axisLabels: AxisLabels;
  /** Where "Reset" puts the box's corner. */
  home: Point;
}

export function PositionRow({ label, layout, updateLayout, axisLabels, home }: PositionRowProps) {
  const { t } = useI18n();
  return (
    <FieldRow label={label} className="position-controls-inline">
      {(["x", "y"] as const).map((axis) => (
        <div key={axis} className="input-group-inline">
          <label>{axisLabels[axis]}</label>
          <CustomNumberInput
            className="custom-number-short"
            label={axisLabels[axis]}
            unit="%"
            value={Math.round(layout[axis] * 100)}
            onChange={(percent) => updateLayout({ [axis]: percent / 100 })}
          />
        </div>
      ))}
      <button className="reset-btn" onClick={() => updateLayout({ x: home.x, y: home.y })}>
        {t("common.reset")}
      </button>
    </FieldRow>
  );
}

interface RotationRowProps extends LayoutRowProps {
  unit: string;
  /** Shows 0 and takes no input. */
  disabled?: boolean;
}

export function RotationRow({ layout, updateLayout, ...field }: RotationRowProps) {
  return (
    <FieldRow label={field.label} className="rotation-control-inline">
      <CustomNumberInput
        className="custom-number-short"
        {...field}
        min={0}
        max={360}
        value={field.disabled ? 0 : displayedDegrees(layout.rotation)}
        onChange={(degrees) => updateLayout({ rotation: toRadians(degrees) })}
      />
    </FieldRow>
  );
}
