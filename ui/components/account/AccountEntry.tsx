import "./account.css";
import { useRef } from "react";
import { useI18n } from "../../i18n/I18nProvider";
import { nicknameOf } from "../../model/account";
import { useDismiss } from "../../state/useDismiss";
import { classNames } from "../common/classNames";
import { AccountPanel, type AccountPanelProps } from "./AccountPanel";
import { Avatar } from "./Avatar";

interface AccountEntryProps extends AccountPanelProps {
  open: boolean;
  onToggle: () => void;
  onClose: () => void;
}

/** The account button of the top bar, with the panel that drops down from it. */
export function AccountEntry({ open, onToggle, onClose, ...panel }: AccountEntryProps) {
  const { t } = useI18n();
  const entry = useRef<HTMLDivElement>(null);
  useDismiss(entry, open, onClose);

  const { loginStatus, userInfo } = panel;
  const title =
    loginStatus === "authenticated"
      ? nicknameOf(userInfo) || t("account.trigger.loggedIn")
      : t(loginStatus === "logging_in" ? "account.trigger.loggingIn" : "account.trigger.login");

  return (
    <div className="account-entry" ref={entry}>
      <button
        type="button"
        className={classNames("account-entry-trigger", open && "active")}
        aria-expanded={open}
        onClick={onToggle}
      >
        <span className="account-entry-trigger-main">
          <Avatar userInfo={userInfo} />
          <span className="account-entry-text">
            <span className="account-entry-title">{title}</span>
            <span className="account-entry-subtitle">{t("account.trigger.subtitle")}</span>
          </span>
        </span>
        <span className="account-entry-caret" aria-hidden="true">
          {open ? "▲" : "▼"}
        </span>
      </button>
      {open && <AccountPanel {...panel} />}
    </div>
  );
}
