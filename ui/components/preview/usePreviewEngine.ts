import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { RATIO_OPTIONS } from "../../model/layout";
import { EMPTY_RECT, sameRect } from "../../model/stage";
import type { KivoProject } from "../../model/types";
import { pixelRatio } from "../../preview/Compositor";
import { PlaybackEngine } from "../../preview/PlaybackEngine";
import { useStableCallback } from "../../state/useStableCallback";

export interface PreviewEngineOptions {
  project: KivoProject | null;
  ratio: string;
  playheadMs: number;
  isPlaying: boolean;
  onSetPlaying: (playing: boolean) => void;
  onTimeUpdate: (ms: number) => void;
  onEngineReady: (engine: PlaybackEngine) => void;
  onCanvasReady: (canvas: HTMLCanvasElement | null) => void;
}

/** Runs one engine on the canvas given `canvasRef`, and keeps it in step with the editor. */
export function usePreviewEngine(options: PreviewEngineOptions) {
  const { project, ratio, playheadMs, isPlaying } = options;
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const [engine, setEngine] = useState<PlaybackEngine | null>(null);
  const [viewport, setViewport] = useState(EMPTY_RECT);

  const onTimeUpdate = useStableCallback(options.onTimeUpdate);
  const onSetPlaying = useStableCallback(options.onSetPlaying);
  const onEngineReady = useStableCallback(options.onEngineReady);
  const onCanvasReady = useStableCallback(options.onCanvasReady);
  const readViewport = useStableCallback(() => {
    const current = engine?.getLogicalViewport() ?? EMPTY_RECT;
    setViewport((known) => (sameRect(known, current) ? known : current));
  });

  useEffect(() => {
    const canvas = canvasRef.current;
    if (!canvas) return;
    const created = new PlaybackEngine(canvas, onTimeUpdate, onSetPlaying);
    const observer = new ResizeObserver(() => {
      const { width, height } = canvas.getBoundingClientRect();
      const [w, h] = [Math.floor(width * pixelRatio()), Math.floor(height * pixelRatio())];
      // Setting a canvas's size wipes it, even when the size is the same.
      if (w <= 0 || h <= 0 || (w === canvas.width && h === canvas.height)) return;
      canvas.width = w;
      canvas.height = h;
      created.render();
      readViewport();
    });
    // In device pixels, so that a move to a screen of another density counts as a resize.
    observer.observe(canvas, { box: "device-pixel-content-box" });
    setEngine(created);
    onEngineReady(created);
    onCanvasReady(canvas);
    return () => {
      observer.disconnect();
      onCanvasReady(null);
      created.destroy();
    };
  }, [onTimeUpdate, onSetPlaying, onEngineReady, onCanvasReady, readViewport]);

  // These are layout effects so that the engine hears its own playhead back before its next frame.
  // A late echo would be taken for a seek, and set the clock back.
  useLayoutEffect(() => {
    engine?.setAspectRatio(RATIO_OPTIONS.find(({ value }) => value === ratio)?.ratio ?? null);
    readViewport();
  }, [engine, ratio, readViewport]);

  useLayoutEffect(() => {
    if (project) engine?.setProject(project);
    readViewport();
  }, [engine, project, readViewport]);

  useLayoutEffect(() => {
    if (!isPlaying) engine?.pause();
    // Also on pausing, when the engine's clock is a little ahead of the time that the editor shows.
    engine?.seek(playheadMs);
  }, [engine, isPlaying, playheadMs]);

  useLayoutEffect(() => {
    if (isPlaying) void engine?.play();
  }, [engine, isPlaying]);

  return { canvasRef, engine, viewport };
}
