import { useCallback, useEffect, useState } from "react";
import { useI18n } from "../i18n/I18nProvider";
import type { Message } from "../model/message";
import { messageText } from "./messageText";

const TOAST_DURATION_MS = 2500;

/** The two places where the editor reports: a passing toast, and a banner that stays. */
export function useMessages() {
  const { t } = useI18n();
  // An object, so that the same text shown again gets its full time.
  const [toast, setToast] = useState<{ text: string } | null>(null);
  const [errorText, setErrorText] = useState("");

  useEffect(() => {
    if (!toast) return;
    const timer = setTimeout(() => setToast(null), TOAST_DURATION_MS);
    return () => clearTimeout(timer);
  }, [toast]);

  const showNotification = useCallback((text: string) => setToast({ text }), []);
  /** In the page's language at the time it is shown. */
  const showMessage = useCallback(
    (message: Message) => showNotification(messageText(message, t)),
    [showNotification, t],
  );
  return {
    notification: toast?.text ?? "",
    showNotification,
    showMessage,
    errorText,
    setErrorText,
  };
}
