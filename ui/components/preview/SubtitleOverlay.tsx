import { subtitleAt } from "../../model/textOverlay";
import type { KivoProject, Rect } from "../../model/types";
import { frameStyle } from "./frameStyle";

const FONT_SIZE_OF_HEIGHT = 0.05;

interface SubtitleOverlayProps {
  project: KivoProject;
  playheadMs: number;
  viewport: Rect;
}

export function SubtitleOverlay({ project, playheadMs, viewport }: SubtitleOverlayProps) {
  const text = subtitleAt(project, playheadMs);
  if (!text) return null;
  return (
    <div className="subtitle-overlay-layer">
      <div className="subtitle-frame" style={frameStyle({ ...viewport, rotation: 0 })}>
        <div className="subtitle-cue" style={{ fontSize: viewport.h * FONT_SIZE_OF_HEIGHT }}>
          {text}
        </div>
      </div>
    </div>
  );
}
