import "./update.css";
import { useI18n } from "../../i18n/I18nProvider";
import { Modal, ModalButton, ModalHeader } from "../common/Modal";

interface UpdateModalProps {
  open: boolean;
  currentVersion: string;
  latestVersion: string;
  changelog: string | null;
  mandatory: boolean;
  starting: boolean;
  onClose: () => void;
  onConfirm: () => void;
}

export function UpdateModal(props: UpdateModalProps) {
  const { t } = useI18n();
  if (!props.open) return null;
  const { currentVersion: current, latestVersion: latest, mandatory, starting, onClose } = props;

  return (
    <Modal
      label={t("update.modal.label")}
      className="update-modal"
      onBackdropPress={mandatory || starting ? undefined : onClose}
    >
      <ModalHeader
        title={t("update.modal.title", { version: latest })}
        subtitle={t("update.modal.subtitle", { current, latest })}
      />
      <div className="app-modal-body">
        <div className="app-modal-message">
          {props.changelog?.trim() || t("update.modal.emptyLog")}
        </div>
      </div>
      <div className="app-modal-actions">
        {!mandatory && (
          <ModalButton disabled={starting} onClick={onClose}>
            {t("update.modal.later")}
          </ModalButton>
        )}
        <ModalButton variant="primary" disabled={starting} onClick={props.onConfirm}>
          {t(starting ? "update.modal.starting" : "update.modal.now")}
        </ModalButton>
      </div>
    </Modal>
  );
}
