import { useI18n } from "../../i18n/I18nProvider";
import { avatarInitial, type UserInfo } from "../../model/account";

export function Avatar({ userInfo }: { userInfo: UserInfo | null }) {
  const { t } = useI18n();
  return userInfo?.avatar ? (
    <img className="account-entry-avatar" src={userInfo.avatar} alt={t("account.avatarAlt")} />
  ) : (
    <span className="account-entry-avatar-fallback">{avatarInitial(userInfo)}</span>
  );
}
