import { useI18n } from "../../../i18n/I18nProvider";
import { DEFAULT_VIDEO_ADJUSTMENTS } from "../../../model/constants";
import type { VideoAdjustments } from "../../../model/types";
import { AdjustmentSection, defaultsOf } from "./AdjustmentSection";
import { AdjustmentSlider } from "./AdjustmentSlider";

const SECTIONS = [
  {
    titleKey: "videoAdjust.section.tone",
    resetKey: "videoAdjust.resetTone",
    settings: [
      "brightness",
      "contrast",
      "highlights",
      "exposure",
      "shadows",
      "sharpness",
      "saturation",
    ],
  },
  {
    titleKey: "videoAdjust.section.color",
    resetKey: "videoAdjust.resetColor",
    settings: ["temperature", "tint"],
  },
] as const;

interface VideoAdjustmentPanelProps {
  adjustments: VideoAdjustments;
  onUpdateAdjustments: (patch: Partial<VideoAdjustments>) => void;
}

export function VideoAdjustmentPanel(props: VideoAdjustmentPanelProps) {
  const { adjustments, onUpdateAdjustments } = props;
  const { t } = useI18n();
  return (
    <div className="video-adjustment-panel">
      {SECTIONS.map(({ titleKey, resetKey, settings }) => (
        <AdjustmentSection
          key={titleKey}
          family="video"
          title={t(titleKey)}
          reset={{
            label: t(resetKey),
            run: () => onUpdateAdjustments(defaultsOf(DEFAULT_VIDEO_ADJUSTMENTS, settings)),
          }}
        >
          <div className="video-sliders">
            {settings.map((setting) => (
              <AdjustmentSlider
                key={setting}
                label={t(`videoAdjust.${setting}`)}
                value={adjustments[setting]}
                min={0}
                max={setting === "temperature" ? 300 : 200}
                step={1}
                unit="%"
                onChange={(value) => onUpdateAdjustments({ [setting]: value })}
              />
            ))}
          </div>
        </AdjustmentSection>
      ))}
    </div>
  );
}
