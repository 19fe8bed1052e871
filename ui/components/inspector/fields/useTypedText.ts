import type { ChangeEvent, KeyboardEvent } from "react";
import { useDraft } from "./useDraft";

/**
 * The text of a field that is committed when the field is left or Enter is pressed, never at each
 * keystroke: a number on its way to 250 passes 2 and 25, which must not be stored. A visit without
 * typing commits nothing, and a change of `value` drops what was typed over it.
 */
export function useTypedText(value: unknown, commit: (text: string) => void) {
  const [draft, setDraft] = useDraft(value);
  const inputProps = {
    onChange: (event: ChangeEvent<HTMLInputElement>) => setDraft(event.target.value),
    onBlur: () => {
      setDraft(null);
      if (draft !== null) commit(draft);
    },
    onKeyDown: (event: KeyboardEvent<HTMLInputElement>) => {
      if (event.key === "Enter") event.currentTarget.blur();
    },
  };
  return { draft, inputProps };
}
