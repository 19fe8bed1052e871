import { useState } from "react";
import { useI18n } from "../../../i18n/I18nProvider";
import type { MessageKey } from "../../../i18n/translate";
import { DEFAULT_AUDIO_ADJUSTMENTS } from "../../../model/constants";
import type { AudioAdjustments } from "../../../model/types";
import { classNames } from "../../common/classNames";
import { TabBar } from "../fields/TabBar";
import { AdjustmentSection, defaultsOf } from "./AdjustmentSection";
import { AdjustmentSlider, AudioAdjustmentSlider } from "./AdjustmentSlider";
import { EQUALIZER_PRESETS, NOISE_REDUCTION_OPTIONS, REVERB_PRESETS } from "./soundPresets";

interface AudioAdjustmentPanelProps {
  adjustments: AudioAdjustments;
  onUpdateAdjustments: (patch: Partial<AudioAdjustments>) => void;
}

export function AudioAdjustmentPanel(props: AudioAdjustmentPanelProps) {
  const { adjustments, onUpdateAdjustments } = props;
  const { t } = useI18n();
  const reset = (labelKey: MessageKey, settings: (keyof AudioAdjustments)[]) => ({
    label: t(labelKey),
    run: () => onUpdateAdjustments(defaultsOf(DEFAULT_AUDIO_ADJUSTMENTS, settings)),
  });

  return (
    <div className="audio-adjustment-panel">
      <AdjustmentSection
        family="audio"
        title={t("audioAdjust.section.basic")}
        reset={reset("audioAdjust.resetBasic", ["fadeIn", "fadeOut", "volume", "speed"])}
      >
        <div className="audio-sliders">
          {(["fadeIn", "fadeOut"] as const).map((fade) => (
            <AudioAdjustmentSlider
              key={fade}
              label={t(`audioAdjust.${fade}`)}
              value={adjustments[fade]}
              min={0}
              max={10}
              step={0.1}
              unit={t("audioAdjust.seconds")}
              onChange={(seconds) => onUpdateAdjustments({ [fade]: seconds })}
            />
          ))}
          <AdjustmentSlider
            label={t("audioAdjust.volume")}
            value={adjustments.volume}
            min={0}
            max={200}
            step={1}
            unit="%"
            onChange={(volume) => onUpdateAdjustments({ volume })}
          />
        </div>
      </AdjustmentSection>
      <AdjustmentSection
        family="audio"
        title={t("audioAdjust.section.effects")}
        reset={reset("audioAdjust.resetEffects", ["noiseReduction", "equalizer", "reverb"])}
      >
        <div className="audio-controls">
          <NoiseReductionSelect {...props} />
        </div>
      </AdjustmentSection>
      <AdjustmentSection family="audio" title={t("audioAdjust.section.advanced")}>
        <EffectPresets {...props} />
      </AdjustmentSection>
    </div>
  );
}

function NoiseReductionSelect({ adjustments, onUpdateAdjustments }: AudioAdjustmentPanelProps) {
  const { t } = useI18n();
  return (
    <label className="audio-control-item">
      <span>{t("audioAdjust.noiseReduction")}</span>
      <select
        className="audio-select"
        value={adjustments.noiseReduction}
        onChange={(event) => onUpdateAdjustments({ noiseReduction: event.target.value })}
      >
        <option value="none">{t("audioAdjust.noise.none")}</option>
        {NOISE_REDUCTION_OPTIONS.map(({ groupKey, modes }) => (
          <optgroup key={groupKey} label={t(groupKey)}>
            {modes.map((mode) => (
              <option key={mode} value={mode}>
                {t(`audioAdjust.noise.${mode}`)}
              </option>
            ))}
          </optgroup>
        ))}
      </select>
    </label>
  );
}

const EFFECTS = ["equalizer", "reverb"] as const;
const PRESETS = { equalizer: EQUALIZER_PRESETS, reverb: REVERB_PRESETS };

function EffectPresets({ adjustments, onUpdateAdjustments }: AudioAdjustmentPanelProps) {
  const { t } = useI18n();
  const [effect, setEffect] = useState<(typeof EFFECTS)[number]>("equalizer");
  return (
    <>
      <TabBar
        className="audio-effect-tabs"
        tabClassName="audio-effect-tab"
        tabs={EFFECTS}
        labelKey={(tab) => `audioAdjust.tab.${tab}`}
        open={effect}
        onOpen={setEffect}
      />
      <div className="audio-presets-grid">
        {PRESETS[effect].map(({ id, labelKey, icon }) => {
          const selected = id === adjustments[effect];
          return (
            <button
              key={id}
              className={classNames("audio-preset-card", selected && "selected")}
              aria-label={t(labelKey)}
              aria-pressed={selected}
              onClick={() => onUpdateAdjustments({ [effect]: id })}
            >
              <span className="preset-icon">{icon}</span>
              <span className="preset-label">{t(labelKey)}</span>
              {selected && <span className="preset-check">✓</span>}
            </button>
          );
        })}
      </div>
    </>
  );
}
