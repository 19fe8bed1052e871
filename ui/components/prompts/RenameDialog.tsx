import { type KeyboardEvent, useState } from "react";
import { useI18n } from "../../i18n/I18nProvider";
import type { OpenPrompt } from "../../state/usePrompt";
import { Modal, ModalButton, ModalHeader } from "../common/Modal";

/** Asks for the project's name; answers null when cancelled. */
export function RenameDialog({ question: name, answer }: OpenPrompt<string, string | null>) {
  const { t } = useI18n();
  const [value, setValue] = useState(name);
  const [refused, setRefused] = useState(false);

  const confirm = () => (value.trim() ? answer(value.trim()) : setRefused(true));
  const onKeyDown = ({ key, nativeEvent }: KeyboardEvent) => {
    if (nativeEvent.isComposing) return;
    if (key === "Enter") confirm();
    if (key === "Escape") answer(null);
  };

  return (
    <Modal label={t("dialog.rename.label")}>
      <ModalHeader title={t("dialog.rename.title")} subtitle={t("dialog.rename.subtitle")} />
      <div className="app-modal-body">
        <input
          className="app-modal-input"
          autoFocus
          value={value}
          placeholder={t("dialog.rename.placeholder")}
          onFocus={(event) => event.target.select()}
          onKeyDown={onKeyDown}
          onChange={(event) => {
            setValue(event.target.value);
            setRefused(false);
          }}
        />
        {refused && <div className="app-modal-error">{t("dialog.rename.errorEmpty")}</div>}
      </div>
      <div className="app-modal-actions">
        <ModalButton onClick={() => answer(null)}>{t("common.cancel")}</ModalButton>
        <ModalButton variant="primary" onClick={confirm}>
          {t("common.confirm")}
        </ModalButton>
      </div>
    </Modal>
  );
}
