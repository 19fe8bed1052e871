import { useI18n } from "../../../i18n/I18nProvider";
import { scaledToWidth, type UpdateLayout } from "../../../model/transform";
import type { ClipLayout } from "../../../model/types";
import { type AxisLabels, OpacityRow, PositionRow, RotationRow, SliderRow } from "../fields/rows";

interface TransformSectionProps {
  layout: ClipLayout;
  updateLayout: UpdateLayout;
  labels: AxisLabels;
}

export function TransformSection({ labels, ...editing }: TransformSectionProps) {
  const { layout, updateLayout } = editing;
  const { t } = useI18n();
  return (
    <>
      <PositionRow
        {...editing}
        label={t("editor.transform.position")}
        axisLabels={labels}
        home={{ x: 0, y: 0 }}
      />
      <OpacityRow {...editing} label={t("editor.transform.opacity")} />
      <SliderRow
        label={t("editor.transform.scale")}
        min={10}
        max={200}
        unit="%"
        value={layout.w * 100}
        // A box without a size has no shape to return to.
        onChange={(percent) => percent > 0 && updateLayout(scaledToWidth(layout, percent / 100))}
      />
      <RotationRow {...editing} label={t("editor.transform.rotation")} unit="°" />
    </>
  );
}
