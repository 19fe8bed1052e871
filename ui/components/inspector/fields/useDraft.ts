import { useState } from "react";

/** What the user has typed over `value`, or null. It is dropped when the value changes. */
export function useDraft(value: unknown) {
  const [draft, setDraft] = useState<string | null>(null);
  const [typedOver, setTypedOver] = useState(value);
  if (!Object.is(value, typedOver)) {
    setTypedOver(value);
    setDraft(null);
  }
  return [draft, setDraft] as const;
}
