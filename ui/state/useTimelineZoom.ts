import { useMemo, useState } from "react";
import {
  clampZoomLevel,
  DEFAULT_ZOOM_LEVEL,
  ZOOM_STEP,
  zoomLevelToPixelsPerMs,
} from "../model/zoom";

export function useTimelineZoom() {
  const [level, setLevel] = useState(DEFAULT_ZOOM_LEVEL);
  const actions = useMemo(() => {
    const stepBy = (levels: number) => setLevel((current) => clampZoomLevel(current + levels));
    return {
      onTimelineZoomChange: (wanted: number) => setLevel(clampZoomLevel(wanted)),
      onTimelineZoomStepOut: () => stepBy(-ZOOM_STEP),
      onTimelineZoomStepIn: () => stepBy(ZOOM_STEP),
      resetZoom: () => setLevel(DEFAULT_ZOOM_LEVEL),
    };
  }, []);
  return { ...actions, timelineZoomValue: level, pixelsPerMs: zoomLevelToPixelsPerMs(level) };
}
