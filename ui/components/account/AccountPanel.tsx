import { useI18n } from "../../i18n/I18nProvider";
import type { MessageKey } from "../../i18n/translate";
import { nicknameOf } from "../../model/account";
import type { AccountView } from "../../state/AccountSession";
import { classNames } from "../common/classNames";
import { Avatar } from "./Avatar";

export interface AccountPanelProps extends AccountView {
  onLogin: () => void;
  onCancelLogin: () => void;
  onCheckUpdate: () => void;
  onFeedback: () => void;
  onLogout: () => void;
}

export function AccountPanel({ loginStatus, userInfo, ...actions }: AccountPanelProps) {
  const { t } = useI18n();
  const signedIn = loginStatus === "authenticated";
  const signingIn = loginStatus === "logging_in";
  const name = nicknameOf(userInfo) || t("common.account");

  const action = (label: MessageKey, run: () => void, look?: "primary" | "danger") => (
    <button type="button" className={classNames("account-panel-action", look)} onClick={run}>
      {t(label)}
    </button>
  );

  return (
    <div className="account-entry-panel" role="dialog" aria-label={t("account.panelLabel")}>
      <div className="account-panel-profile">
        <Avatar userInfo={userInfo} />
        <div>
          <div className="account-panel-title">
            {signedIn ? t("account.panelTitleLoggedIn", { name }) : t("account.panelTitleGuest")}
          </div>
          <div className="account-panel-desc">
            {t(signedIn ? "account.panelDescLoggedIn" : "account.panelDescGuest")}
          </div>
        </div>
      </div>
      <div className="account-panel-section">
        <div className="account-panel-label">{t("common.account")}</div>
        <div className="account-panel-status-row">
          <span className="account-panel-status-text">
            {t(signedIn ? "account.currentAccount" : "account.currentStatus")}
          </span>
          <span className={classNames("account-status-pill", loginStatus)}>
            {t(`account.status.${loginStatus}`)}
          </span>
        </div>
      </div>
      <div className="account-panel-section">
        <div className="account-panel-action-list">
          {signingIn && action("account.action.cancelLogin", actions.onCancelLogin, "danger")}
          {!signingIn && !signedIn && action("account.action.loginNow", actions.onLogin, "primary")}
          {action("update.action.check", actions.onCheckUpdate)}
          {action("account.action.feedback", actions.onFeedback)}
          {signedIn && action("account.action.logout", actions.onLogout)}
        </div>
      </div>
    </div>
  );
}
