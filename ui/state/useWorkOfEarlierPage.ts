import { useCallback, useEffect, useRef } from "react";
import { useStableCallback } from "./useStableCallback";

/**
 * Asks the core once, as the page comes in, about work that a page before it started (a reload
 * keeps the core's work running). Call the returned function whenever that work reports its end:
 * an end that arrives before the answer makes the answer stale, since the core may have sent the
 * answer before the event.
 */
export function useWorkOfEarlierPage<Status>(
  ask: () => Promise<Status>,
  onAnswer: (status: Status) => void,
) {
  const ends = useRef(0);
  const answer = useStableCallback(onAnswer);

  useEffect(() => {
    let isCurrent = true;
    const endsBefore = ends.current;
    ask().then(
      (status) => {
        if (isCurrent && ends.current === endsBefore) answer(status);
      },
      (error: unknown) => console.error("Failed to ask for running work:", error),
    );
    return () => {
      isCurrent = false;
    };
  }, [ask, answer]);

  return useCallback(() => {
    ends.current++;
  }, []);
}
