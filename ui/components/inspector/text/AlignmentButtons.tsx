import { useI18n } from "../../../i18n/I18nProvider";
import type { MessageKey } from "../../../i18n/translate";
import type { TextAlign } from "../../../model/types";
import { classNames } from "../../common/classNames";

/** The icon is SVG path data on a 16 x 16 grid. */
type Alignment = [value: TextAlign, labelKey: MessageKey, icon: string];

const HORIZONTAL: Alignment[] = [
  ["left", "textToolbar.align.left", "M3 4H13M3 8H11M3 12H9"],
  ["center", "textToolbar.align.center", "M3 4H13M4 8H12M5 12H11"],
  ["right", "textToolbar.align.right", "M3 4H13M5 8H13M7 12H13"],
];

const VERTICAL: Alignment[] = [
  ["vertical-left", "textToolbar.align.verticalLeft", "M4 3V13M8 3V11M12 3V9"],
  ["vertical-center", "textToolbar.align.verticalCenter", "M4 3V13M8 4V12M12 5V11"],
  ["vertical-right", "textToolbar.align.verticalRight", "M4 3V13M8 5V13M12 7V13"],
];

interface AlignmentButtonsProps {
  textAlign: TextAlign;
  onChange: (textAlign: TextAlign) => void;
}

export function AlignmentButtons({ textAlign, onChange }: AlignmentButtonsProps) {
  const { t } = useI18n();
  const button = ([value, labelKey, icon]: Alignment) => (
    <button
      key={value}
      className={classNames("alignment-btn", value === textAlign && "active")}
      title={t(labelKey)}
      aria-pressed={value === textAlign}
      onClick={() => onChange(value)}
    >
      <svg width={16} height={16} stroke="currentColor" strokeWidth={1.5} aria-hidden="true">
        <path d={icon} />
      </svg>
    </button>
  );
  return (
    <div className="toolbar-item alignment-group">
      <span className="toolbar-label">{t("textToolbar.alignment")}</span>
      <div className="alignment-buttons">
        {HORIZONTAL.map(button)}
        <div className="alignment-divider" />
        {VERTICAL.map(button)}
      </div>
    </div>
  );
}
