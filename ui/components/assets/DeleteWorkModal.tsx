import "./works.css";
import { useEffect, useRef } from "react";
import { useI18n } from "../../i18n/I18nProvider";
import type { WorkItem } from "../../model/types";
import { Modal, ModalButton } from "../common/Modal";

interface DeleteWorkModalProps {
  item: WorkItem | null;
  deleting: boolean;
  onCancel: () => void;
  onConfirm: () => void;
}

export function DeleteWorkModal({ item, deleting, onCancel, onConfirm }: DeleteWorkModalProps) {
  const { t } = useI18n();
  const cancelButton = useRef<HTMLButtonElement>(null);

  useEffect(() => {
    if (!item) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape") onCancel();
      if (event.key !== "Enter" || event.target === cancelButton.current) return;
      event.preventDefault();
      // The Enter that opened the dialog may still be held down.
      if (!event.repeat) onConfirm();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [item, onCancel, onConfirm]);

  if (!item) return null;
  return (
    <Modal
      label={t("dialog.deleteWork.label")}
      className="delete-work-modal"
      onBackdropPress={onCancel}
    >
      <div className="app-modal-header delete-work-modal-header">
        <div className="delete-work-modal-badge">{t("dialog.deleteWork.badge")}</div>
        <div className="app-modal-title">{t("dialog.deleteWork.title")}</div>
        <div className="app-modal-subtitle">{t("dialog.deleteWork.subtitle")}</div>
      </div>
      <div className="app-modal-body delete-work-modal-body">
        <div className="delete-work-modal-highlight">
          <div className="delete-work-modal-label">{t("dialog.deleteWork.target")}</div>
          <div className="delete-work-modal-name" title={item.name}>
            {item.name}
          </div>
          <div className="delete-work-modal-path" title={item.project_path}>
            {item.project_path}
          </div>
        </div>
      </div>
      <div className="app-modal-actions">
        <ModalButton ref={cancelButton} disabled={deleting} onClick={onCancel}>
          {t("common.cancel")}
        </ModalButton>
        <ModalButton variant="danger" disabled={deleting} onClick={onConfirm}>
          {t(deleting ? "dialog.deleteWork.deleting" : "dialog.deleteWork.confirm")}
        </ModalButton>
      </div>
    </Modal>
  );
}
