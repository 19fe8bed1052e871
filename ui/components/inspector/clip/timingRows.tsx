import { useI18n } from "../../../i18n/I18nProvider";
import { DEFAULT_FPS } from "../../../model/constants";
import { clipSpeed } from "../../../model/project";
import { MAX_SPEED, MIN_SPEED, timingForDuration, timingForSpeed } from "../../../model/speed";
import { CustomNumberInput } from "../fields/CustomNumberInput";
import { RangeInput } from "../fields/RangeInput";
import { FieldRow } from "../fields/rows";
import { TimecodeInput } from "../fields/TimecodeInput";
import type { ClipPanelProps } from "../InspectorProps";

export function SpeedRow({ clip, project, onUpdateClipProperty }: ClipPanelProps) {
  const label = useI18n().t("editor.speed");

  function setSpeed(speed: number) {
    if (speed <= 0) return;
    onUpdateClipProperty(clip.id, "speed_and_duration", timingForSpeed(project, clip, speed));
  }

  return (
    <FieldRow label={label} className="slider-control-inline">
      <RangeInput
        className="slider-short"
        label={label}
        min={0.1}
        max={10}
        step={0.1}
        value={clipSpeed(clip)}
        onChange={setSpeed}
      />
      <CustomNumberInput
        className="custom-number-small"
        label={label}
        min={MIN_SPEED * 100}
        max={MAX_SPEED * 100}
        step={10}
        unit="%"
        value={Math.round(clipSpeed(clip) * 100)}
        onChange={(percent) => setSpeed(percent / 100)}
      />
    </FieldRow>
  );
}

export function DurationRow({ clip, project, onUpdateClipProperty }: ClipPanelProps) {
  const label = useI18n().t("editor.duration");
  return (
    <FieldRow label={label} className="duration-control-inline">
      <TimecodeInput
        // A time typed for one clip must not be committed to the next.
        key={clip.id}
        className="custom-timecode-short"
        label={label}
        valueMs={clip.duration_ms}
        fps={DEFAULT_FPS}
        onChange={(ms) =>
          onUpdateClipProperty(clip.id, "speed_and_duration", timingForDuration(project, clip, ms))
        }
      />
    </FieldRow>
  );
}
