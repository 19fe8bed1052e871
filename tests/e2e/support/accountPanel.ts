import type { App } from "./app";

export const PANEL = ".account-entry-panel";

export async function openPanel(app: App) {
  if (!(await app.page.$(PANEL))) await app.click(".account-entry-trigger");
  await app.page.waitForSelector(PANEL);
}

export async function choosePanelAction(app: App, label: string) {
  await openPanel(app);
  await app.click(`.account-panel-action::-p-text(${label})`);
}
