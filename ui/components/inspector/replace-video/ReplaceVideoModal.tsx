import { useEffect, useEffectEvent, useState } from "react";
import { createPortal } from "react-dom";
import { filePathToAssetUrl } from "../../../bridge/host";
import { useI18n } from "../../../i18n/I18nProvider";
import { replaceGeometry } from "../../../model/replaceGeometry";
import { formatDurationTimecode } from "../../../model/timecode";
import type { VideoReplacementRequest } from "../../../model/types";
import { usePreviewSource, usePreviewSourceText } from "../../../state/usePreviewSource";
import type { PendingVideoReplacement } from "../../../state/useVideoReplacement";
import { classNames } from "../../common/classNames";
import { Modal, ModalButton } from "../../common/Modal";
import { modeTexts } from "./modeTexts";
import { ReplaceTimeline } from "./ReplaceTimeline";
import { useSelectionPlayer } from "./useSelectionPlayer";
import "./replace-video.css";

function useDialogKeys(onEscape: () => void, onSpace: () => void) {
  const onKeyDown = useEffectEvent((event: KeyboardEvent) => {
    if (event.key === "Escape") onEscape();
    if (event.key !== " ") return;
    event.preventDefault();
    if (!event.repeat) onSpace();
  });
  useEffect(() => {
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);
}

interface OptionProps {
  label: string;
  checked: boolean;
  onChange: (checked: boolean) => void;
}

function Option({ label, checked, onChange }: OptionProps) {
  return (
    <label className="replace-video-check">
      <input
        type="checkbox"
        checked={checked}
        onChange={({ target }) => onChange(target.checked)}
      />
      {label}
    </label>
  );
}

interface ReplaceVideoModalProps {
  pending: PendingVideoReplacement;
  onConfirm: (request: VideoReplacementRequest) => void;
  onCancel: () => void;
}

/** Mounted anew for every chosen video; it does not close itself. */
export function ReplaceVideoModal({ pending, onConfirm, onCancel }: ReplaceVideoModalProps) {
  const { newVideoPath, newMediaInfo, newThumbPath, oldClipDurationMs } = pending;
  const { t } = useI18n();
  const preview = usePreviewSource(newVideoPath, "video");
  const previewText = usePreviewSourceText()(preview.source);
  const [smartFit, setSmartFit] = useState(false);
  const [reuseEffects, setReuseEffects] = useState(true);
  const [wantedStartMs, setWantedStartMs] = useState(0);
  const [timelineWidth, setTimelineWidth] = useState(0);

  const geometry = replaceGeometry({
    videoDurationMs: newMediaInfo.duration_ms ?? 0,
    clipDurationMs: oldClipDurationMs,
    smartFit,
    wantedStartMs,
    timelineWidth,
  });
  const texts = modeTexts(t, geometry, oldClipDurationMs);
  const player = useSelectionPlayer(geometry);
  const playLabel = t(player.playing ? "replaceVideo.pause" : "replaceVideo.play");
  useDialogKeys(onCancel, player.toggle);

  function moveSelection(startMs: number) {
    setWantedStartMs(startMs);
    player.seek(startMs);
  }

  function confirm() {
    const { mode, selectionStartMs, selectionDurationMs } = geometry;
    onConfirm({
      newVideoPath,
      newMediaInfo,
      newThumbPath,
      reuseEffects,
      smartFit,
      selectionStartMs,
      selectionDurationMs,
      mode,
    });
  }

  return createPortal(
    <Modal
      label={t("replaceVideo.title")}
      className="replace-video-modal"
      unblurred
      onBackdropPress={onCancel}
    >
      <div className="app-modal-header replace-video-modal-header">
        <div className="replace-video-header-copy">
          <div className="app-modal-title">{t("replaceVideo.title")}</div>
          <div className="app-modal-subtitle">{texts.explanation}</div>
        </div>
        <button
          className="replace-video-modal-close"
          aria-label={t("common.close")}
          onClick={onCancel}
        >
          ×
        </button>
      </div>
      <div className="app-modal-body replace-video-modal-body">
        <div className="replace-video-preview-shell">
          <video
            className="replace-video-preview"
            src={filePathToAssetUrl(preview.loadPath)}
            preload="auto"
            draggable={false}
            {...player.videoProps}
          />
          <div className="replace-video-preview-badge">{texts.badge}</div>
          <div className="replace-video-preview-hint">{texts.hint}</div>
          {previewText && (
            <div className="replace-video-preview-status" role="status">
              {previewText}
            </div>
          )}
        </div>
        <div className="replace-video-toolbar">
          <button
            className="replace-video-play-btn"
            title={playLabel}
            aria-label={playLabel}
            autoFocus
            onClick={player.toggle}
          >
            {player.playing ? "❚❚" : "▶"}
          </button>
          <div className="replace-video-time-readout">
            {formatDurationTimecode(player.currentMs)} /{" "}
            {formatDurationTimecode(geometry.videoDurationMs)}
          </div>
        </div>
        <ReplaceTimeline
          videoPath={preview.loadPath}
          geometry={geometry}
          currentMs={player.currentMs}
          onWidth={setTimelineWidth}
          onSeek={player.seek}
          onDragStart={player.pause}
          onDrag={moveSelection}
        />
        <div className={classNames("replace-video-status-bar", geometry.canTrim && "is-trim-mode")}>
          <div className="replace-video-status-primary">{texts.status}</div>
          <div className="replace-video-status-secondary">{texts.lengths}</div>
        </div>
        <div className="replace-video-options">
          <Option
            label={t("replaceVideo.reuseEffects")}
            checked={reuseEffects}
            onChange={setReuseEffects}
          />
          <Option label={t("replaceVideo.smartFit")} checked={smartFit} onChange={setSmartFit} />
        </div>
      </div>
      <div className="app-modal-actions replace-video-modal-actions">
        <ModalButton onClick={onCancel}>{t("common.cancel")}</ModalButton>
        <ModalButton variant="primary" onClick={confirm}>
          {t("replaceVideo.confirm")}
        </ModalButton>
      </div>
    </Modal>,
    document.body,
  );
}
