import { memo, useEffect, useState } from "react";
import type { PlaybackEngine } from "../../preview/PlaybackEngine";
import { IconButton, Slider } from "./controls";

const SPEAKER = "M11 5 6 9H2v6h4l5 4z";
const SOUNDING = `${SPEAKER}M15.5 8.5a5 5 0 0 1 0 7M19 5a10 10 0 0 1 0 14`;
const SILENT = `${SPEAKER}M22 9l-6 6M16 9l6 6`;

/** The loudness of the preview alone; the project and its export know nothing of it. */
export const VolumeControl = memo(function VolumeControl(props: { engine: PlaybackEngine | null }) {
  const { engine } = props;
  const [volume, setVolume] = useState(1);
  const [muted, setMuted] = useState(false);
  const level = muted ? 0 : volume;

  useEffect(() => engine?.setVolume(level), [engine, level]);

  return (
    <div className="volume-control">
      <span className="volume-value">{Math.round(volume * 100)}%</span>
      <IconButton path={level > 0 ? SOUNDING : SILENT} onClick={() => setMuted(!muted)} />
      <Slider value={volume} max={1} step={0.01} onChange={setVolume} />
    </div>
  );
});
