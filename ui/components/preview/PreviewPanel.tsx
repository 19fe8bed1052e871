import "./preview.css";
import "./overlays.css";
import { useMemo, useRef } from "react";
import { useI18n } from "../../i18n/I18nProvider";
import { clamp } from "../../model/math";
import { calculateTotalMs, projectFps } from "../../model/project";
import { hasArea } from "../../model/stage";
import { snapToFrame } from "../../model/timecode";
import type { UpdateProject } from "../../model/types";
import { useStableCallback } from "../../state/useStableCallback";
import { classNames } from "../common/classNames";
import { IconButton } from "./controls";
import { PreviewCopyNotice } from "./PreviewCopyNotice";
import { PreviewHeader } from "./PreviewHeader";
import { PreviewOverlay, type SelectionProps } from "./PreviewOverlay";
import { SubtitleOverlay } from "./SubtitleOverlay";
import { TextOverlayLayer } from "./TextOverlayLayer";
import { ProgressRow, TransportButtons } from "./Transport";
import { useFullscreen } from "./useFullscreen";
import { type PreviewEngineOptions, usePreviewEngine } from "./usePreviewEngine";
import { VolumeControl } from "./VolumeControl";

const ENTER_FULLSCREEN = "M9 4H4v5M15 4h5v5M9 20H4v-5M15 20h5v-5";
const LEAVE_FULLSCREEN = "M9 4v5H4M15 4v5h5M9 20v-5H4M15 20v-5h5";

interface PreviewPanelProps extends PreviewEngineOptions, SelectionProps {
  onRatioChange: (ratio: string) => void;
  onProjectChange: UpdateProject;
  fontLoadRevision: number;
}

export function PreviewPanel(props: PreviewPanelProps) {
  const { project, playheadMs, selectedClipIds, onTimeUpdate } = props;
  const { t } = useI18n();
  const panelRef = useRef<HTMLDivElement>(null);
  const { isFullscreen, toggleFullscreen } = useFullscreen(panelRef);
  const { canvasRef, engine, viewport } = usePreviewEngine(props);

  const totalMs = useMemo(() => calculateTotalMs(project), [project]);
  const fps = projectFps(project);
  // The engine hears of the time first: its picture would otherwise be asked for only once the
  // editor had rendered the new time.
  const seek = useStableCallback((ms: number) => {
    engine?.seek(ms);
    onTimeUpdate(ms);
  });
  const onStep = useStableCallback((frames: number) =>
    seek(clamp(snapToFrame(playheadMs + (frames * 1000) / fps, fps), 0, totalMs)),
  );
  const scene = project && hasArea(viewport) && { project, playheadMs, viewport };

  return (
    <div ref={panelRef} className={classNames("panel preview", isFullscreen && "app-fullscreen")}>
      <PreviewHeader engine={engine} ratio={props.ratio} onRatioChange={props.onRatioChange} />

      <div className="preview-stage">
        <canvas ref={canvasRef} className="preview-video" />
        {scene && (
          <>
            <TextOverlayLayer
              {...scene}
              editedClipId={selectedClipIds.length === 1 ? selectedClipIds[0] : undefined}
              fontLoadRevision={props.fontLoadRevision}
              onProjectChange={props.onProjectChange}
            />
            <SubtitleOverlay {...scene} />
            <PreviewOverlay {...props} {...scene} />
            <PreviewCopyNotice project={project} playheadMs={playheadMs} />
          </>
        )}
      </div>

      <div className="preview-control-bar">
        <ProgressRow
          isPlaying={props.isPlaying}
          playheadMs={playheadMs}
          totalMs={totalMs}
          fps={fps}
          onTimeUpdate={seek}
        />
        <div className="preview-button-row">
          <TransportButtons
            isPlaying={props.isPlaying}
            onSetPlaying={props.onSetPlaying}
            onTimeUpdate={onTimeUpdate}
            onStep={onStep}
          />
          <VolumeControl engine={engine} />
          <IconButton
            path={isFullscreen ? LEAVE_FULLSCREEN : ENTER_FULLSCREEN}
            label={t("preview.fullscreen")}
            onClick={toggleFullscreen}
          />
        </div>
      </div>
    </div>
  );
}
