import "./export.css";
import { memo, useEffect, useState } from "react";
import { useI18n } from "../../i18n/I18nProvider";
import { DEFAULT_EXPORT_SETTINGS } from "../../model/exportSettings";
import type { KivoProject } from "../../model/types";
import { exportStage, type ShownExport, useExport } from "../../state/useExport";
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
  const { shown, handleExport, handleCancel } = useExport(onClose, onOpen);

  // Without a project there are no settings to go back to.
  const hasNothingToShow = !shown && !project;
  useEffect(() => {
    if (isOpen && hasNothingToShow) onClose();
  }, [isOpen, hasNothingToShow, onClose]);

  if (!isOpen || hasNothingToShow) return null;
  return (
    <Modal label={t("export.title")} className="export-modal" unblurred>
      <ModalHeader title={t("export.title")} />
      {shown ? (
        <ProgressView shown={shown} onCancel={handleCancel} />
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

function ProgressView({ shown, onCancel }: { shown: ShownExport; onCancel: () => void }) {
  const { t } = useI18n();
  const stage = exportStage(shown);
  const share = shown.progress ? Math.min(1, shown.progress.percent) : 0;
  const percent = Math.round(share * 100);
  // FFmpeg counts microseconds; hundredths are all a reader can follow.
  const time = shown.progress?.time_str.replace(/(\.\d\d)\d+$/, "$1") ?? "";
  const note = {
    preparing: () => t("export.progress.preparing"),
    encoding: () => t("export.progress.elapsed", { time, percent }),
    finishing: () => t("export.progress.finishing"),
  }[stage]();
  return (
    <>
      <div className="app-modal-body export-progress">
        {t("export.progress.title")}
        <div className="export-progress-bar" role="progressbar" aria-valuenow={percent}>
          <div className="export-progress-fill" style={{ width: `${share * 100}%` }} />
        </div>
        <div className="export-note" data-stage={stage}>
          {note}
        </div>
      </div>
      <div className="app-modal-actions">
        <ModalButton variant="danger" onClick={onCancel}>
          {t("common.cancel")}
        </ModalButton>
      </div>
    </>
  );
}
