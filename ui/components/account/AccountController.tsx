import { memo, useCallback, useEffect, useMemo, useState } from "react";
import { AccountSession, INITIAL_ACCOUNT_VIEW } from "../../state/AccountSession";
import { openFeedbackPage } from "../../state/feedback";
import { AccountEntry } from "./AccountEntry";

interface AccountControllerProps {
  showNotification: (text: string) => void;
  onCheckUpdate: () => void;
}

export const AccountController = memo(function AccountController({
  showNotification,
  onCheckUpdate,
}: AccountControllerProps) {
  const [open, setOpen] = useState(false);
  const [view, setView] = useState(INITIAL_ACCOUNT_VIEW);
  const session = useMemo(() => new AccountSession(setView, showNotification), [showNotification]);
  useEffect(() => session.start(), [session]);

  const close = useCallback(() => setOpen(false), []);
  const closeIfDone = (done: boolean) => done && close();

  return (
    <AccountEntry
      {...view}
      open={open}
      onToggle={() => setOpen(!open)}
      onClose={close}
      onLogin={() => {
        close();
        void session.login();
      }}
      onCancelLogin={() => session.cancelLogin()}
      onCheckUpdate={onCheckUpdate}
      onFeedback={() => openFeedbackPage(showNotification).then(closeIfDone)}
      onLogout={() => session.logout().then(closeIfDone)}
    />
  );
});
