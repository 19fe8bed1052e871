import { expect } from "vitest";
import type { App } from "./app";

declare global {
  interface Window {
    notices: string[];
  }
}

export const PANEL = ".account-entry-panel";

export async function openPanel(app: App) {
  if (!(await app.page.$(PANEL))) await app.click(".account-entry-trigger");
  await app.page.waitForSelector(PANEL);
}

export async function choosePanelAction(app: App, label: string) {
  await openPanel(app);
  await app.click(`.account-panel-action::-p-text(${label})`);
}

/** A fresh page that keeps its notifications, because a busy machine could miss a passing one. */
export async function reloadKeepingNotices(app: App) {
  const script = await app.page.evaluateOnNewDocument(() => {
    window.notices = [];
    let shown: string | null | undefined;
    new MutationObserver(() => {
      const text = document.querySelector(".app-notification")?.textContent;
      if (text && text !== shown) window.notices.push(text);
      shown = text;
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
  await app.reload();
  await app.page.removeScriptToEvaluateOnNewDocument(script.identifier);
}

export const expectLastNotice = (app: App, text: string) =>
  expect.poll(() => app.page.evaluate(() => window.notices.at(-1))).toBe(text);
