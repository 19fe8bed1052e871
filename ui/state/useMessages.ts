import { useCallback, useEffect, useState } from "react";

const TOAST_DURATION_MS = 2500;

/** The two places where the editor reports: a passing toast, and a banner that stays. */
export function useMessages() {
  // An object, so that the same text shown again gets its full time.
  const [toast, setToast] = useState<{ text: string } | null>(null);
  const [errorText, setErrorText] = useState("");

  useEffect(() => {
    if (!toast) return;
    const timer = setTimeout(() => setToast(null), TOAST_DURATION_MS);
    return () => clearTimeout(timer);
  }, [toast]);

  const showNotification = useCallback((text: string) => setToast({ text }), []);
  return { notification: toast?.text ?? "", showNotification, errorText, setErrorText };
}
