import { expect } from "vitest";
import type { App } from "./app";

declare global {
  interface Window {
    shownMessages: string[];
  }
}

/** Runs in the page. A second run only forgets what was noted so far. */
function startRecording() {
  if (window.shownMessages) return void window.shownMessages.splice(0);
  window.shownMessages = [];
  const showBox = window.alert;
  window.alert = (text: string) => {
    window.shownMessages.push(text);
    showBox(text);
  };
  let lastToast: string | undefined;
  new MutationObserver(() => {
    const toast = document.querySelector(".app-notification")?.textContent;
    if (toast && toast !== lastToast) window.shownMessages.push(toast);
    lastToast = toast;
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

/**
 * Notes every toast and message box of the current page: a toast may be gone before a busy
 * machine looks, and the text of a native box cannot be read.
 */
export const recordMessages = (app: App) => app.page.evaluate(startRecording);

/** A fresh page whose messages are noted from its very start. */
export async function reloadRecordingMessages(app: App) {
  const script = await app.page.evaluateOnNewDocument(startRecording);
  await app.reload();
  await app.page.removeScriptToEvaluateOnNewDocument(script.identifier);
}

export const expectLastMessage = (app: App, expected: string | RegExp) =>
  expect
    .poll(() => app.page.evaluate(() => window.shownMessages.at(-1)))
    .toEqual(typeof expected === "string" ? expected : expect.stringMatching(expected));
