import { memo, useEffect, useState } from "react";
import { useI18n } from "../../i18n/I18nProvider";
import { RATIO_OPTIONS } from "../../model/layout";
import type { PlaybackEngine } from "../../preview/PlaybackEngine";
import { Dropdown } from "./Dropdown";

const speedOption = (value: number, icon: string) => ({
  label: `${value.toFixed(2)}x`,
  value,
  icon,
});

const SPEED_OPTIONS = [
  speedOption(0.25, "🐌"),
  speedOption(0.5, "🐌"),
  speedOption(0.75, "🐢"),
  speedOption(1, "▶️"),
  speedOption(1.25, "⚡"),
  speedOption(1.5, "⚡"),
  speedOption(1.75, "⚡"),
  speedOption(2, "🚀"),
  speedOption(4, "🚀"),
];

interface PreviewHeaderProps {
  engine: PlaybackEngine | null;
  ratio: string;
  onRatioChange: (ratio: string) => void;
}

export const PreviewHeader = memo(function PreviewHeader(props: PreviewHeaderProps) {
  const { engine, ratio, onRatioChange } = props;
  const { t } = useI18n();
  const [speed, setSpeed] = useState(1);

  useEffect(() => engine?.setPlaybackRate(speed), [engine, speed]);

  return (
    <div className="preview-panel-header">
      <span className="preview-title">{t("preview.title")}</span>
      <div className="preview-header-controls">
        <Dropdown options={SPEED_OPTIONS} value={speed} onChange={setSpeed} width={90} />
        <Dropdown
          options={RATIO_OPTIONS}
          value={ratio}
          onChange={onRatioChange}
          onHoverOption={(option) => engine?.setHoverRatio(option?.ratio ?? null)}
          width={130}
        />
      </div>
    </div>
  );
});
