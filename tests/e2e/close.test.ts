import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { expect, test } from "vitest";
import type { KivoProject } from "../../ui/model/types";
import { sharedApp } from "./support/fixture";
import { hasEnded, waitFor } from "./support/system";

const app = sharedApp();

const PROMPT = "::-p-text(before closing the window)";
const answer = (label: string) => app.click(`.app-modal-actions ::-p-text(${label})`);
/** What the window's close button does. */
const askToClose = () => app.desktop.run("wmctrl", "-i", "-c", app.window.id);

async function editNewProject() {
  await app.click(".top-bar ::-p-text(New Project)");
  await app.click('[data-control="lock"]');
  await app.page.waitForSelector('[data-control="lock"].active');
}

test("closing with unsaved changes asks; Cancel keeps the window and Do not save closes", async () => {
  await editNewProject();
  await askToClose();
  await app.page.waitForSelector(PROMPT);
  await answer("Cancel");
  await app.page.waitForSelector(PROMPT, { hidden: true });
  expect([hasEnded(app.process), await app.desktop.hasWindow(app.window)]).toEqual([false, true]);

  await askToClose();
  await answer("Do not save");
  expect(await app.exited()).toBe(0);
  expect(readdirSync(join(app.dataFolder, "Projects"))).toEqual([]);
});

test("Save and close asks for the name, saves and then closes", async () => {
  await app.start();
  await editNewProject();
  await askToClose();
  await answer("Save and close");
  await app.press("Escape");
  await app.page.waitForSelector(".app-modal-input", { hidden: true });
  expect(hasEnded(app.process)).toBe(false);

  await askToClose();
  await answer("Save and close");
  await app.fill(".app-modal-input", "Closing time");
  await app.press("Return");
  expect(await app.exited()).toBe(0);
  const folder = join(app.dataFolder, "Projects");
  const [file] = readdirSync(folder);
  const saved = JSON.parse(readFileSync(join(folder, file!), "utf8")) as KivoProject;
  expect([saved.name, saved.timeline.tracks[0]?.locked]).toEqual(["Closing time", true]);
});

test("a project without unsaved changes closes at once, also after a reload", async () => {
  await app.start();
  await app.click(".top-bar ::-p-text(New Project)");
  await app.page.waitForSelector(".track-lane-row");
  expect(await app.close()).toBe(0);

  await app.start();
  await editNewProject();
  await app.reload();
  expect(await app.close()).toBe(0);
});

const projectFiles = () => readdirSync(join(app.dataFolder, "Projects"));

let busyTasks = 0;

/**
 * Keeps the page's script busy, as a long task does, from before the next request to close reaches
 * it; the returned function ends the task.
 */
async function keepPageBusy() {
  const session = await app.page.createCDPSession();
  const started = app.path(`busy-${++busyTasks}`);
  void app.page
    .evaluate(async (marker) => {
      await window.kivo.invoke("project_save_as", { path: marker, projectJson: "" });
      for (;;);
    }, started)
    .catch(() => {});
  // The answer reaches the page before any later request, and the task begins with it.
  await waitFor("the page to be busy", () => existsSync(started));
  return () => session.send("Runtime.terminateExecution");
}

/** Two presses of the close button, 200 ms apart. */
async function askTwiceToClose() {
  await askToClose();
  await sleep(200);
  await askToClose();
}

const isRunning = async () => !hasEnded(app.process) && (await app.desktop.hasWindow(app.window));

test("a busy page with unsaved changes does not close; the window asks, and closes on Do not save", async () => {
  await app.start();
  await editNewProject();
  const saved = projectFiles();
  await keepPageBusy();
  await askTwiceToClose();
  expect((await app.dialog()).title).toBe("Orvane");
  await app.cancelDialog();
  expect(await isRunning()).toBe(true);

  // One press is enough when the page does not hear it within a second.
  await askToClose();
  await app.dialog();
  await app.desktop.xdotool("key", "alt+d");
  expect(await app.exited()).toBe(0);
  expect(projectFiles()).toEqual(saved);
});

test("Save and close in the window's question saves as soon as the page is free, then closes", async () => {
  await app.start();
  await editNewProject();
  const endTask = await keepPageBusy();
  await askTwiceToClose();
  await app.acceptDialog();
  expect(await isRunning()).toBe(true);

  await endTask();
  await app.fill(".app-modal-input", "Saved when free");
  await app.press("Return");
  expect(await app.exited()).toBe(0);
  const file = projectFiles().find((name) => name.startsWith("Saved when free-"));
  const saved = JSON.parse(readFileSync(join(app.dataFolder, "Projects", file!), "utf8"));
  expect((saved as KivoProject).timeline.tracks[0]?.locked).toBe(true);
});

test("a page that becomes free asks in the window's place; a busy page without unsaved changes closes", async () => {
  await app.start();
  await editNewProject();
  const endTask = await keepPageBusy();
  await askTwiceToClose();
  await app.dialog();
  await endTask();
  await app.page.waitForSelector(PROMPT);
  await waitFor("the window's question to go", async () => (await app.dialogs()).length === 0);
  await answer("Cancel");
  expect(await isRunning()).toBe(true);

  // Undone, the project is the one last saved again.
  await app.click('[title="Undo"]');
  await app.page.waitForSelector('[data-control="lock"]:not(.active)');
  await keepPageBusy();
  await askTwiceToClose();
  expect(await app.exited()).toBe(0);
});
