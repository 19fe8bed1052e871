import { useCallback, useInsertionEffect, useRef } from "react";

/**
 * A function of fixed identity that always runs the newest `callback`. The root renders on every
 * frame of playback; handlers made with this let the memoised panels sit those renders out.
 */
export function useStableCallback<Args extends unknown[], Result>(
  callback: (...args: Args) => Result,
): (...args: Args) => Result {
  const newest = useRef(callback);
  useInsertionEffect(() => {
    newest.current = callback;
  });
  return useCallback((...args: Args) => newest.current(...args), []);
}
