import { useState } from "react";
import { useI18n } from "../../../i18n/I18nProvider";
import { addCustomColor } from "../../../model/color";
import { classNames } from "../../common/classNames";
import { BASIC_COLORS, SWATCHES_PER_ROW, useCustomColors } from "./palettes";
import { pickScreenColor } from "./pickScreenColor";

interface SwatchGridProps {
  colors: readonly string[];
  activeIndex: number | null;
  onPick: (color: string, index: number) => void;
}

function SwatchGrid({ colors, activeIndex, onPick }: SwatchGridProps) {
  const swatches = colors.map((color, index) => (
    <button
      key={index}
      className={classNames("color-swatch", index === activeIndex && "active")}
      style={{ background: color }}
      aria-label={color}
      onClick={() => onPick(color, index)}
    />
  ));
  return (
    <div className="color-grid">
      {Array.from({ length: colors.length / SWATCHES_PER_ROW }, (_, row) => (
        <div key={row} className="color-row">
          {swatches.slice(row * SWATCHES_PER_ROW, (row + 1) * SWATCHES_PER_ROW)}
        </div>
      ))}
    </div>
  );
}

interface ColorPalettesProps {
  color: string;
  onChange: (color: string) => void;
}

/** The dialog's left column: the basic colours, the screen picker and the custom colours. */
export function ColorPalettes({ color, onChange }: ColorPalettesProps) {
  const { t } = useI18n();
  const [customColors, setCustomColors] = useCustomColors();
  const [selectedSlot, setSelectedSlot] = useState<number | null>(null);

  function pick(picked: string, slot: number | null) {
    setSelectedSlot(slot);
    onChange(picked);
  }

  async function pickFromScreen() {
    const picked = await pickScreenColor();
    if (picked) onChange(picked);
  }

  function addCustom() {
    setCustomColors(addCustomColor(customColors, color, selectedSlot));
    setSelectedSlot(null);
  }

  return (
    <div className="modal-left">
      <section>
        <div className="section-label">{t("colorPicker.basicColors")}</div>
        <SwatchGrid
          colors={BASIC_COLORS}
          activeIndex={BASIC_COLORS.indexOf(color)}
          onPick={(picked) => pick(picked, null)}
        />
        <button className="eyedropper-btn" onClick={pickFromScreen}>
          {t("colorPicker.pickScreen")}
        </button>
      </section>
      <section>
        <div className="section-label">{t("colorPicker.customColors")}</div>
        <SwatchGrid colors={customColors} activeIndex={selectedSlot} onPick={pick} />
        <button className="add-custom-btn" onClick={addCustom}>
          {t("colorPicker.addCustom")}
        </button>
      </section>
    </div>
  );
}
