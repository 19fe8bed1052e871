import { expect, test } from "vitest";
import { type History, record, redo, startHistory, type StepKey, undo } from "./history";
import { sampleProject } from "./samples";

const rename = (history: History, name: string, stepKey?: StepKey) =>
  record(history, { ...history.project!, name }, stepKey);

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

test("edits under one key are one step, until another step or an undo comes between", () => {
  const drag = {};
  let history = rename(rename(startHistory(sampleProject()), "1", drag), "2", drag);
  expect(history.undoStack.map(({ name }) => name)).toEqual(["Sample"]);
  expect(rename(history, "3", {}).undoStack).toHaveLength(2);

  history = rename(rename(history, "3"), "4", drag);
  expect(history.undoStack.map(({ name }) => name)).toEqual(["Sample", "2", "3"]);
  history = rename(undo(history), "5", drag);
  expect(history.undoStack.map(({ name }) => name)).toEqual(["Sample", "2", "3"]);
  expect(undo(history).project?.name).toBe("3");
});
