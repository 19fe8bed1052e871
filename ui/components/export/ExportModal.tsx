import "./export.css";
import { memo, useEffect, useState } from "react";
import type { ExportProgress } from "../../bridge/export";
import { useI18n } from "../../i18n/I18nProvider";
import { DEFAULT_EXPORT_SETTINGS } from "../../model/exportSettings";
import type { KivoProject } from "../../model/types";
import { useExport } from "../../state/useExport";
import { Modal, ModalButton, ModalHeader } from "../common/Modal";
import { ExportSettingsForm } from "./ExportSettingsForm";

interface ExportModalProps {
  isOpen: boolean;
  onOpen: () => void;
  onClose: () => void;
  /** None only while the export that a page before this one started runs. */
  project: KivoProject | null;
}

/**
 * Stays mounted while closed, so that the next export starts from the same choices, and also
 * without a project, so that it finds an export that runs when the page comes in.
 */
export const ExportModal = memo(function ExportModal({
  isOpen,
  onOpen,
  onClose,
  project,
}: ExportModalProps) {
  const { t } = useI18n();
  const [settings, setSettings] = useState(DEFAULT_EXPORT_SETTINGS);
  const { progress, handleExport, handleCancel } = useExport(onClose, onOpen);

  // Without a project there are no settings to go back to.
  const hasNothingToShow = !progress && !project;
  useEffect(() => {
    if (isOpen && hasNothingToShow) onClose();
  }, [isOpen, hasNothingToShow, onClose]);

  if (!isOpen || hasNothingToShow) return null;
  return (
    <Modal label={t("export.title")} className="export-modal" unblurred>
      <ModalHeader title={t("export.title")} />
      {progress ? (
        <ProgressView progress={progress} onCancel={handleCancel} />
      ) : (
        project && (
          <>
            <ExportSettingsForm project={project} settings={settings} onChange={setSettings} />
            <div className="app-modal-actions">
              <ModalButton onClick={onClose}>{t("common.close")}</ModalButton>
              <ModalButton variant="primary" onClick={() => handleExport(project, settings)}>
                {t("topbar.exportVideo")}
              </ModalButton>
            </div>
          </>
        )
      )}
    </Modal>
  );
});

function ProgressView({ progress, onCancel }: { progress: ExportProgress; onCancel: () => void }) {
  const { t } = useI18n();
  const percent = Math.round(progress.percent * 100);
  // FFmpeg counts microseconds; hundredths are all a reader can follow.
  const time = progress.time_str.replace(/(\.\d\d)\d+$/, "$1");
  return (
    <>
      <div className="app-modal-body export-progress">
        {t("export.progress.title")}
        <div className="export-progress-bar" role="progressbar" aria-valuenow={percent}>
          <div className="export-progress-fill" style={{ width: `${progress.percent * 100}%` }} />
        </div>
        <div className="export-note">{t("export.progress.elapsed", { time, percent })}</div>
      </div>
      <div className="app-modal-actions">
        <ModalButton variant="danger" onClick={onCancel}>
          {t("common.cancel")}
        </ModalButton>
      </div>
    </>
  );
}
