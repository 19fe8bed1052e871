import { type PointerEvent, useState } from "react";
import { HexColorPicker } from "react-colorful";
import { createPortal } from "react-dom";
import { useI18n } from "../../../i18n/I18nProvider";
import type { MessageKey } from "../../../i18n/translate";
import {
  completeHexColor,
  hexToRgb,
  type Hsv,
  hsvToRgb,
  parseHexColor,
  rgbToHex,
  rgbToHsv,
} from "../../../model/color";
import { clamp } from "../../../model/math";
import { trackPointer } from "../../../state/trackPointer";
import { classNames } from "../../common/classNames";
import { ColorPalettes } from "./ColorPalettes";
import "./color-picker.css";

type Channel<Key> = [key: Key, labelKey: MessageKey, max: number];

const HSV_CHANNELS: Channel<"h" | "s" | "v">[] = [
  ["h", "colorPicker.hue", 360],
  ["s", "colorPicker.saturation", 100],
  ["v", "colorPicker.value", 100],
];

const RGB_CHANNELS: Channel<"r" | "g" | "b">[] = [
  ["r", "colorPicker.red", 255],
  ["g", "colorPicker.green", 255],
  ["b", "colorPicker.blue", 255],
];

interface ChannelFieldsProps<Key extends string> {
  channels: Channel<Key>[];
  values: Record<Key, number>;
  onChange: (values: Record<Key, number>) => void;
}

function ChannelFields<Key extends string>(props: ChannelFieldsProps<Key>) {
  const { channels, values, onChange } = props;
  const { t } = useI18n();
  return (
    <div className="value-inputs">
      {channels.map(([key, labelKey, max]) => (
        <label key={key} className="input-row">
          <span>{t(labelKey)}</span>
          <input
            type="number"
            min={0}
            max={max}
            // As a text, so that React replaces a typed "05" by "5".
            value={String(values[key])}
            onChange={({ target }) =>
              onChange({ ...values, [key]: clamp(parseInt(target.value, 10) || 0, 0, max) })
            }
          />
        </label>
      ))}
    </div>
  );
}

function useEditedColor(initialColor: string) {
  const [text, setText] = useState(initialColor);
  const [lastValid, setLastValid] = useState(completeHexColor(initialColor) ?? "#000000");
  // Kept as typed: a grey has no hue, and a round trip through RGB would move digits being typed.
  const [typedHsv, setTypedHsv] = useState<Hsv | null>(null);

  function setColor(color: string, hsv: Hsv | null = null) {
    setText(color);
    // Three digits are not remembered: they may be only the beginning of something else.
    setLastValid(parseHexColor(color) ?? lastValid);
    setTypedHsv(hsv);
  }

  const rgb = hexToRgb(text);
  const color = completeHexColor(text) ?? lastValid;
  return { text, color, rgb, hsv: typedHsv ?? rgbToHsv(rgb), setColor };
}

/** The dialog's offset from its centred place, which the user changes by dragging its header. */
function useDraggedOffset() {
  const [offset, setOffset] = useState({ x: 0, y: 0 });
  const [dragging, setDragging] = useState(false);

  function startDrag(press: PointerEvent) {
    setDragging(true);
    trackPointer(press, {
      // The pointer counts as inside the window, so that the header stays within reach.
      onMove: ({ clientX, clientY }) =>
        setOffset({
          x: offset.x + clamp(clientX, 0, window.innerWidth) - press.clientX,
          y: offset.y + clamp(clientY, 0, window.innerHeight) - press.clientY,
        }),
      onRelease: () => setDragging(false),
    });
  }

  return { offset, dragging, startDrag };
}

interface ColorPickerModalProps {
  title: string;
  initialColor: string;
  /** Always gets `#` and six hexadecimal digits. */
  onConfirm: (color: string) => void;
  onClose: () => void;
}

/** Mounted only while it is open. The page behind it stays usable. */
export function ColorPickerModal(props: ColorPickerModalProps) {
  const { title, initialColor, onConfirm, onClose } = props;
  const { t } = useI18n();
  const { text, color, rgb, hsv, setColor } = useEditedColor(initialColor);
  const { offset, dragging, startDrag } = useDraggedOffset();

  function confirm() {
    onConfirm(color);
    onClose();
  }

  return createPortal(
    <div className="color-picker-modal-overlay">
      <div
        className={classNames("color-picker-modal", dragging && "dragging")}
        role="dialog"
        aria-label={title}
        style={{ transform: `translate(${offset.x}px, ${offset.y}px)` }}
      >
        <div className="modal-header" onPointerDown={startDrag}>
          <div className="modal-title">{title}</div>
          <button className="modal-close" aria-label={t("common.close")} onClick={onClose}>
            ×
          </button>
        </div>
        <div className="modal-content">
          <ColorPalettes color={color} onChange={setColor} />
          <div className="modal-right">
            <div className="hsv-panel">
              <HexColorPicker color={color} onChange={setColor} />
            </div>
            <div className="brightness-slider">
              <div className="brightness-gradient" />
            </div>
            <div className="color-values">
              <div className="color-preview-large" style={{ background: color }} />
              <ChannelFields
                channels={HSV_CHANNELS}
                values={hsv}
                onChange={(typed) => setColor(rgbToHex(hsvToRgb(typed)), typed)}
              />
              <ChannelFields
                channels={RGB_CHANNELS}
                values={rgb}
                onChange={(typed) => setColor(rgbToHex(typed))}
              />
              <label className="html-input-row">
                <span>{t("colorPicker.html")}</span>
                <input
                  type="text"
                  className="html-input"
                  spellCheck={false}
                  value={text}
                  onChange={(event) => setColor(event.target.value)}
                />
              </label>
            </div>
          </div>
        </div>
        <div className="modal-footer">
          <button className="confirm-btn" onClick={confirm}>
            {t("common.confirm")}
          </button>
          <button className="cancel-btn" onClick={onClose}>
            {t("common.cancel")}
          </button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
