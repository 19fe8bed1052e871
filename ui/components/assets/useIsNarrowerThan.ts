import { type RefObject, useLayoutEffect, useState } from "react";

/** Stands in for a container query, which the web view does not have. */
export function useIsNarrowerThan(ref: RefObject<HTMLElement | null>, widthPx: number) {
  const [isNarrower, setIsNarrower] = useState(false);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const measure = () => setIsNarrower(element.clientWidth < widthPx);
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    measure();
    return () => observer.disconnect();
  }, [ref, widthPx]);
  return isNarrower;
}
