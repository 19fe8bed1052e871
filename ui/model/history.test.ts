import { expect, test } from "vitest";
import { type History, record, redo, startHistory, undo } from "./history";
import { sampleProject } from "./samples";

const rename = (history: History, name: string) => record(history, { ...history.project!, name });

test("the last 50 changes can be undone", () => {
  let history = startHistory(sampleProject());
  for (let i = 1; i <= 51; i++) history = rename(history, String(i));
  for (let i = 0; i < 60; i++) history = undo(history);
  expect(history.project?.name).toBe("1");
});

test("a real change ends redo, an equal project does not", () => {
  const undone = undo(rename(startHistory(sampleProject()), "Changed"));
  expect(redo(rename(undone, "Sample")).project?.name).toBe("Changed");
  expect(redo(rename(undone, "Other")).project?.name).toBe("Other");
});
