import { useState } from "react";

/** The playhead, and whether the preview is moving it. */
export function usePlayback() {
  const [playheadMs, setPlayheadMs] = useState(0);
  const [isPlaying, setIsPlaying] = useState(false);
  return { playheadMs, setPlayheadMs, isPlaying, setIsPlaying };
}

export type Playback = ReturnType<typeof usePlayback>;
