import { type ComponentProps, useRef, useState } from "react";
import { clamp } from "../../../model/math";
import type { ReplaceGeometry } from "../../../model/replaceGeometry";
import { warn } from "./log";

const LOOP_MARGIN_MS = 16;

/** Plays the new video in the dialog; while trimming, the selection plays in a loop. */
export function useSelectionPlayer(geometry: ReplaceGeometry) {
  const { canTrim, selectionStartMs, selectionEndMs, videoDurationMs } = geometry;
  const video = useRef<HTMLVideoElement>(null);
  const [playing, setPlaying] = useState(false);
  const [currentMs, setCurrentMs] = useState(0);

  const pause = () => video.current?.pause();

  const play = () =>
    void video.current?.play().catch((error: unknown) => warn("Playback was refused:", error));

  function jumpTo(ms: number) {
    if (video.current) video.current.currentTime = ms / 1000;
    setCurrentMs(ms);
  }

  function seek(ms: number) {
    pause();
    setPlaying(false);
    jumpTo(clamp(ms, 0, videoDurationMs));
  }

  function toggle() {
    if (playing) return pause();
    const outsideSelection = currentMs < selectionStartMs || currentMs >= selectionEndMs;
    if (canTrim && outsideSelection) jumpTo(selectionStartMs);
    play();
  }

  function followVideo({ currentTime, ended }: HTMLVideoElement) {
    const timeMs = currentTime * 1000;
    const atEnd = ended || timeMs >= selectionEndMs - LOOP_MARGIN_MS;
    if (!(canTrim && playing && atEnd)) return setCurrentMs(timeMs);
    jumpTo(selectionStartMs);
    // A selection that reaches the end of the video has paused it.
    if (ended) play();
  }

  const videoProps: ComponentProps<"video"> = {
    ref: video,
    onPlay: () => setPlaying(true),
    onPause: () => setPlaying(false),
    onTimeUpdate: (event) => followVideo(event.currentTarget),
  };
  return { playing, currentMs, toggle, pause, seek, videoProps };
}
