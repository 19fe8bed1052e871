import { useCallback, useState } from "react";

export interface OpenPrompt<Question, Answer> {
  question: Question;
  answer: (answer: Answer) => void;
}

/** A dialog that a flow can await: the open prompt, if any, and the function that asks. */
export function usePrompt<Question, Answer>() {
  const [prompt, setPrompt] = useState<OpenPrompt<Question, Answer> | null>(null);
  const ask = useCallback(
    (question: Question) =>
      new Promise<Answer>((resolve) => {
        const answer = (value: Answer) => {
          setPrompt(null);
          resolve(value);
        };
        setPrompt({ question, answer });
      }),
    [],
  );
  return [prompt, ask] as const;
}
