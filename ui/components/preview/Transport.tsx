import { memo } from "react";
import { useI18n } from "../../i18n/I18nProvider";
import { formatTimecode } from "../../model/timecode";
import { IconButton, Slider } from "./controls";
import { PlayheadTimeInput } from "./PlayheadTimeInput";

const PLAY = "M7 4v16l13-8z";
const PAUSE = "M6 5h4v14H6zM14 5h4v14h-4z";
const STOP = "M6 6h12v12H6z";
const PREVIOUS_FRAME = "M6 6h2v12H6zM18 6v12l-9-6z";
const NEXT_FRAME = "M16 6h2v12h-2zM6 6v12l9-6z";

/** Without a GPU, painting the row anew on every frame costs a quarter of the frame rate. */
const PLAYING_READOUT_STEP_MS = 100;

interface ProgressRowProps {
  isPlaying: boolean;
  playheadMs: number;
  totalMs: number;
  fps: number;
  onTimeUpdate: (ms: number) => void;
}

export function ProgressRow(props: ProgressRowProps) {
  const { isPlaying, playheadMs, totalMs, fps, onTimeUpdate } = props;
  const shownMs = isPlaying ? playheadMs - (playheadMs % PLAYING_READOUT_STEP_MS) : playheadMs;
  return (
    <div className="preview-progress-row">
      <Slider
        value={Math.min(shownMs, totalMs)}
        max={Math.max(1, totalMs)}
        step={1}
        onChange={onTimeUpdate}
      />
      <PlayheadTimeInput valueMs={shownMs} fps={fps} totalMs={totalMs} onChange={onTimeUpdate} />
      <span className="preview-time-total">/ {formatTimecode(totalMs, fps)}</span>
    </div>
  );
}

interface TransportButtonsProps {
  isPlaying: boolean;
  onSetPlaying: (playing: boolean) => void;
  onTimeUpdate: (ms: number) => void;
  onStep: (frames: number) => void;
}

export const TransportButtons = memo(function TransportButtons(props: TransportButtonsProps) {
  const { isPlaying, onSetPlaying, onTimeUpdate, onStep } = props;
  const { t } = useI18n();
  const stop = () => {
    onSetPlaying(false);
    onTimeUpdate(0);
  };
  return (
    <div className="preview-transport">
      <IconButton
        filled
        path={isPlaying ? PAUSE : PLAY}
        label={t("preview.playPause")}
        onClick={() => onSetPlaying(!isPlaying)}
      />
      <IconButton filled path={STOP} label={t("preview.stop")} onClick={stop} />
      <IconButton
        filled
        path={PREVIOUS_FRAME}
        label={t("preview.prevFrame")}
        onClick={() => onStep(-1)}
      />
      <IconButton
        filled
        path={NEXT_FRAME}
        label={t("preview.nextFrame")}
        onClick={() => onStep(1)}
      />
    </div>
  );
});
