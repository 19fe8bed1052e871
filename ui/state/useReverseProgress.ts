import { useCallback, useEffect, useRef, useState } from "react";
import { subscribe } from "../bridge/host";
import { reversalRunning } from "../bridge/media";
import { translateWithFallback } from "../i18n/translate";
import { errorToText } from "../model/errors";
import { useStableCallback } from "./useStableCallback";
import { useWorkOfEarlierPage } from "./useWorkOfEarlierPage";

/**
 * Follows the core's reversal events and tells the user how each reversal goes, also one that a
 * page before this one started.
 */
export function useReverseProgress(showNotification: (text: string) => void) {
  const [isReversing, setIsReversing] = useState(false);
  // A failure in the core arrives twice: as an event, and then as the command's rejection.
  const failureShown = useRef(false);

  const noteEnd = useWorkOfEarlierPage(reversalRunning, (isRunning) => {
    if (isRunning) setIsReversing(true);
  });

  const showFailure = useStableCallback((error: unknown) => {
    noteEnd();
    setIsReversing(false);
    showNotification(translateWithFallback("notify.reverse.failed", { error: errorToText(error) }));
  });

  useEffect(() => {
    const subscriptions = [
      subscribe("reverse-started", () => {
        failureShown.current = false;
        setIsReversing(true);
        showNotification(translateWithFallback("notify.reverse.started"));
      }),
      subscribe("reverse-completed", () => {
        noteEnd();
        setIsReversing(false);
        showNotification(translateWithFallback("notify.reverse.completed"));
      }),
      subscribe<string>("reverse-error", (error) => {
        failureShown.current = true;
        showFailure(error);
      }),
    ];
    return () => subscriptions.forEach((unsubscribe) => unsubscribe());
  }, [showNotification, showFailure, noteEnd]);

  /** For every failure of the reverse action; one that an event has reported is not repeated. */
  const onReverseFailed = useCallback(
    (error: unknown) => {
      if (!failureShown.current) showFailure(error);
      failureShown.current = false;
    },
    [showFailure],
  );

  return { isReversing, onReverseFailed };
}
