import { useState } from "react";
import { useI18n } from "../../../i18n/I18nProvider";
import { textStyleOf } from "../../../model/textStyle";
import { classNames } from "../../common/classNames";
import { ColorPickerModal } from "../color-picker/ColorPickerModal";
import { AlignmentButtons } from "./AlignmentButtons";
import { FontSelector, type FontSelectorProps } from "./FontSelector";
import { ToolbarNumberField } from "./ToolbarNumberField";
import "./text-toolbar.css";

const NUMBER_SETTINGS = {
  letterSpacing: { min: -50, max: 50, step: 1, className: "spacing-input" },
  lineHeight: { min: 0.5, max: 3, step: 0.1, className: "spacing-input" },
  outlineWidth: { min: 0, max: 50, step: 1, className: "outline-thickness" },
};

const TOGGLES = [
  { setting: "fontWeight", on: "bold", symbol: <b>B</b> },
  { setting: "fontStyle", on: "italic", symbol: <i>I</i> },
] as const;

type ColorSetting = "textColor" | "outlineColor" | "backgroundColor";

interface TextFormattingToolbarProps extends FontSelectorProps {
  showWeightStyleControls: boolean;
}

export function TextFormattingToolbar(props: TextFormattingToolbarProps) {
  const { showWeightStyleControls, ...fontProps } = props;
  const { layout, updateLayout } = props;
  const { t } = useI18n();
  const style = textStyleOf(layout);
  const [openColors, setOpenColors] = useState<ColorSetting[]>([]);

  const numberField = (setting: keyof typeof NUMBER_SETTINGS) => (
    <ToolbarNumberField
      {...NUMBER_SETTINGS[setting]}
      label={t(`textToolbar.${setting}`)}
      value={style[setting]}
      onChange={(value) => updateLayout({ [setting]: value })}
    />
  );

  const colorSwatch = (setting: ColorSetting) => (
    <div className="toolbar-item color-picker">
      <span className="toolbar-label">{t(`textToolbar.${setting}`)}</span>
      <div className="color-picker-wrapper">
        <button
          className="color-preview"
          aria-label={t(`textToolbar.${setting}`)}
          style={{ backgroundColor: style[setting] }}
          onClick={() => setOpenColors([...new Set([...openColors, setting])])}
        />
      </div>
    </div>
  );

  return (
    <div className="text-formatting-toolbar">
      <FontSelector {...fontProps} />
      {showWeightStyleControls &&
        TOGGLES.map(({ setting, on, symbol }) => {
          const active = style[setting] === on;
          return (
            <button
              key={setting}
              className={classNames("toolbar-icon-btn", active && "active")}
              title={t(`textToolbar.${on}`)}
              aria-pressed={active}
              onClick={() => updateLayout({ [setting]: active ? "normal" : on })}
            >
              {symbol}
            </button>
          );
        })}
      <AlignmentButtons
        textAlign={style.textAlign}
        onChange={(textAlign) => updateLayout({ textAlign })}
      />
      {numberField("letterSpacing")}
      {numberField("lineHeight")}
      {colorSwatch("textColor")}
      {colorSwatch("outlineColor")}
      {numberField("outlineWidth")}
      {colorSwatch("backgroundColor")}
      {openColors.map((setting) => (
        <ColorPickerModal
          key={setting}
          title={t(`textToolbar.${setting}`)}
          initialColor={style[setting]}
          onConfirm={(color) => updateLayout({ [setting]: color })}
          onClose={() => setOpenColors(openColors.filter((open) => open !== setting))}
        />
      ))}
    </div>
  );
}
