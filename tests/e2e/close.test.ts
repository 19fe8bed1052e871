import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { expect, test } from "vitest";
import type { KivoProject } from "../../ui/model/types";
import { sharedApp } from "./support/fixture";
import { hasEnded } from "./support/system";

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

test("a page that cannot answer does not keep the window open", async () => {
  await app.start();
  await editNewProject();
  // Never returns; it ends with the program.
  void app.page
    .evaluate(() => {
      for (;;);
    })
    .catch(() => {});
  await askToClose();
  expect(hasEnded(app.process)).toBe(false);
  // As with a page that has gone: the second request closes.
  expect(await app.close()).toBe(0);
});
