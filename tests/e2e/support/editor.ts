import { readFileSync } from "node:fs";
import { projectFileText } from "../../../ui/model/project";
import type { KivoProject } from "../../../ui/model/types";
import type { App } from "./app";
import { waitFor } from "./system";

let fileCount = 0;
const freshProjectName = () => `projects/${++fileCount}.kivo.json`;

/** Opens a project through the top bar. The one it replaces must have no unsaved changes. */
export async function openProject(app: App, project: KivoProject) {
  await app.click(".top-bar ::-p-text(Open Project)");
  await app.chooseFiles(app.writeFile(freshProjectName(), projectFileText(project)));
  await app.page.waitForSelector(".track-lane-row");
}

/** The open project, as Save As writes it. */
export async function savedProject(app: App) {
  const path = app.path(freshProjectName());
  await app.click(".top-bar ::-p-text(Save As)");
  await app.saveAs(path);
  return waitFor("the project file", () => JSON.parse(readFileSync(path, "utf8")) as KivoProject);
}

/** Keeps the core's answers to a command from the page until the returned function is called. */
export async function holdAnswers(app: App, command: string) {
  const held = await app.page.evaluateHandle((command) => {
    const { invoke } = window.kivo;
    const gate = { open: () => {} };
    const opened = new Promise<void>((resolve) => (gate.open = resolve));
    window.kivo = {
      ...window.kivo,
      invoke: async <Result>(name: string, args?: object) => {
        const result = await invoke<Result>(name, args);
        if (name === command) await opened;
        return result;
      },
    };
    return gate;
  }, command);
  return () => held.evaluate((gate) => gate.open());
}
