import { memo, useEffect, useLayoutEffect, useRef, useState } from "react";
import { closeFrameBitmaps, type FilmstripFrame, generateFilmstripFrames } from "./filmstripFrames";
import { trace, warn } from "./log";

const PLACEHOLDER_COUNT = 10;

/** The frames of a video: null while they are being taken, none when that failed. */
export function useFilmstrip(videoPath: string, durationMs: number, desiredFrameCount: number) {
  const [frames, setFrames] = useState<FilmstripFrame[] | null>(null);

  useEffect(() => {
    const requestKey = `${videoPath}::${desiredFrameCount}`;
    const request = new AbortController();
    trace("filmstrip:request-start", { requestKey, videoPath, desiredFrameCount });
    const taking = generateFilmstripFrames(
      videoPath,
      durationMs,
      desiredFrameCount,
      request.signal,
    );
    taking.then(
      (taken) => {
        if (request.signal.aborted) return;
        trace("filmstrip:request-success", { requestKey, generatedFrames: taken.length });
        setFrames(taken);
      },
      (error: unknown) => {
        if (request.signal.aborted) return;
        trace("filmstrip:request-error", { requestKey, error }, "error");
        warn("Failed to make the filmstrip:", error);
        setFrames([]);
      },
    );
    return () => {
      trace("filmstrip:request-cancel", { requestKey });
      request.abort();
      setFrames(null);
      taking.then(closeFrameBitmaps, () => undefined);
    };
  }, [videoPath, durationMs, desiredFrameCount]);

  return frames;
}

function FilmstripThumb({ frame }: { frame: FilmstripFrame }) {
  const canvas = useRef<HTMLCanvasElement>(null);

  useLayoutEffect(() => {
    if (!canvas.current || !("bitmap" in frame)) return;
    const { width, height } = frame.bitmap;
    Object.assign(canvas.current, { width, height });
    canvas.current.getContext("2d")?.drawImage(frame.bitmap, 0, 0);
    trace("thumb:render-bitmap", { timeMs: frame.time_ms, width, height });
  }, [frame]);

  if ("thumb_path" in frame) return <img src={frame.thumb_path} alt="" draggable={false} />;
  return <canvas ref={canvas} className="replace-video-filmstrip-canvas" aria-hidden="true" />;
}

export const Filmstrip = memo(function Filmstrip({ frames }: { frames: FilmstripFrame[] | null }) {
  return (
    <div className="replace-video-filmstrip">
      {frames?.map((frame, index) => (
        <div key={index} className="replace-video-filmstrip-frame">
          <FilmstripThumb frame={frame} />
        </div>
      )) ??
        Array.from({ length: PLACEHOLDER_COUNT }, (_, index) => (
          <div key={index} className="replace-video-filmstrip-skeleton" />
        ))}
      {frames?.length === 0 && <div className="replace-video-filmstrip-fallback" />}
    </div>
  );
});
