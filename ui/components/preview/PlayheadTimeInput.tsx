import { type KeyboardEvent, useState } from "react";
import { flushSync } from "react-dom";
import { useI18n } from "../../i18n/I18nProvider";
import { clamp } from "../../model/math";
import { formatTimecode, parseTimecode } from "../../model/timecode";

interface PlayheadTimeInputProps {
  valueMs: number;
  fps: number;
  totalMs: number;
  onChange: (ms: number) => void;
}

/** The playhead as a timecode that can be typed over or stepped by a frame. */
export function PlayheadTimeInput({ valueMs, fps, totalMs, onChange }: PlayheadTimeInputProps) {
  const { t } = useI18n();
  const [draft, setDraft] = useState<string | null>(null);
  const timecode = formatTimecode(valueMs, fps);

  const commit = () => {
    const ms = draft === null ? null : parseTimecode(draft, fps);
    if (ms !== null && ms <= totalMs) onChange(ms);
    setDraft(null);
  };

  const onKeyDown = ({ key, currentTarget }: KeyboardEvent<HTMLInputElement>) => {
    // The draft must be gone before the blur, which would commit it.
    if (key === "Escape") flushSync(() => setDraft(null));
    if (key === "Escape" || key === "Enter") currentTarget.blur();
  };

  const stepButton = (symbol: string, label: string, frames: number) => (
    <button
      className="time-step-btn"
      title={label}
      aria-label={label}
      onClick={() => onChange(clamp(valueMs + frames * Math.round(1000 / fps), 0, totalMs))}
    >
      {symbol}
    </button>
  );

  return (
    <div className="preview-time-stepper">
      <input
        className="preview-time-field"
        placeholder="00:00:00:00"
        spellCheck={false}
        value={draft ?? timecode}
        onFocus={() => setDraft(timecode)}
        onChange={(event) => setDraft(event.target.value)}
        onBlur={commit}
        onKeyDown={onKeyDown}
      />
      <div className="time-step-btns">
        {stepButton("▴", t("preview.nextFrame"), 1)}
        {stepButton("▾", t("preview.prevFrame"), -1)}
      </div>
    </div>
  );
}
