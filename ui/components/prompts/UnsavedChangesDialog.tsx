import { useI18n } from "../../i18n/I18nProvider";
import type { Replacement, UnsavedAnswer } from "../../state/useProjectLifeCycle";
import type { OpenPrompt } from "../../state/usePrompt";
import { Modal, ModalButton, ModalHeader } from "../common/Modal";

const WORDING = {
  new: { subtitle: "dialog.unsaved.subtitle", save: "dialog.unsaved.saveAndNew" },
  open: { subtitle: "dialog.unsaved.subtitleOpen", save: "dialog.unsaved.saveAndOpen" },
  update: { subtitle: "update.modal.label", save: "topbar.saveProject" },
  close: { subtitle: "dialog.unsaved.subtitleClose", save: "dialog.unsaved.saveAndClose" },
} as const;

export function UnsavedChangesDialog({ question, answer }: OpenPrompt<Replacement, UnsavedAnswer>) {
  const { t } = useI18n();
  const { subtitle, save } = WORDING[question];
  return (
    <Modal label={t("dialog.unsaved.label")}>
      <ModalHeader title={t("dialog.unsaved.title")} subtitle={t(subtitle)} />
      <div className="app-modal-body">
        <div className="app-modal-message">{t("dialog.unsaved.message")}</div>
      </div>
      <div className="app-modal-actions">
        <ModalButton onClick={() => answer("cancel")}>{t("common.cancel")}</ModalButton>
        <ModalButton onClick={() => answer("discard")}>{t("dialog.unsaved.discard")}</ModalButton>
        <ModalButton variant="primary" onClick={() => answer("save")}>
          {t(save)}
        </ModalButton>
      </div>
    </Modal>
  );
}
