import { mkdirSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { beforeEach, expect, test } from "vitest";
import { sampleClip, sampleProject, sampleTrack } from "../../ui/model/samples";
import type { KivoProject } from "../../ui/model/types";
import { holdAnswers, openProject, savedProject } from "./support/editor";
import { sharedApp } from "./support/fixture";
import { makeImage } from "./support/media";
import { Timeline } from "./support/timeline";

const app = sharedApp({ maximized: true });
beforeEach(() => app.reload());

const topBar = (label: string) => app.click(`.top-bar ::-p-text(${label})`);
const answer = (label: string) => app.click(`.app-modal-actions ::-p-text(${label})`);
const banner = async () => (await app.texts(".error-banner")).join();
const projectName = async () => (await app.texts(".draft-info-value"))[0];
const lockedTracks = async () => (await app.page.$$('[data-control="lock"].active')).length;
const toggleLock = () => app.click('[data-control="lock"]');
const oneClip = () => sampleProject(sampleTrack("video", [sampleClip("a", 0, 4000)]));

test("New and Open ask before they discard edits, and Save names the managed file", async () => {
  await topBar("New Project");
  await expect.poll(projectName).toBe("Untitled Project");
  await toggleLock();

  await topBar("Open Project");
  await app.page.waitForSelector("::-p-text(before opening another project)");
  await answer("Cancel");
  await topBar("New Project");
  await answer("Save and create new");
  await app.fill(".app-modal-input", "  ");
  await app.press("Return");
  await app.page.waitForSelector("::-p-text(Project name cannot be empty.)");
  await app.press("Escape");
  expect(await lockedTracks()).toBe(1);

  await topBar("New Project");
  await answer("Save and create new");
  await app.fill(".app-modal-input", "Trip/2024");
  await app.press("Return");
  await expect.poll(lockedTracks).toBe(0);
  const folder = join(app.dataFolder, "Projects");
  const [file, ...others] = readdirSync(folder);
  expect([file, others]).toEqual([expect.stringMatching(/^Trip_2024-proj-\d+\.kivo\.json$/), []]);

  // A project without edits is replaced without a question.
  await topBar("Open Project");
  await app.chooseFiles(join(folder, file!));
  await expect.poll(projectName).toBe("Trip/2024");
  expect(await lockedTracks()).toBe(1);
});

test("a file that is no project and a failed save leave the open project as it was", async () => {
  await openProject(app, oneClip());
  for (const [text, message] of [
    ["{}", /not a Kivo project/],
    ["{ broken", /JSON/],
  ] as const) {
    await topBar("Open Project");
    await app.chooseFiles(app.writeFile("bad.kivo.json", text));
    await expect.poll(banner).toMatch(message);
  }

  await toggleLock();
  mkdirSync(join(app.dataFolder, "Projects/Sample-proj-1.kivo.json"), { recursive: true });
  await topBar("Save Project");
  await answer("Confirm");
  await expect.poll(banner).toMatch(/os error/);
  await topBar("New Project");
  await answer("Cancel");
  expect((await savedProject(app)).timeline.tracks[0]).toMatchObject({
    locked: true,
    clips: [{ id: "a" }],
  });
  await expect.poll(banner).toBe("");
});

test("an edit made while a save waits for the core stays, and counts as unsaved", async () => {
  await openProject(app, oneClip());
  const release = await holdAnswers(app, "project_save_as");
  const path = app.path("slow.kivo.json");
  await topBar("Save As");
  await app.saveAs(path);
  await toggleLock();
  await release();
  await app.page.waitForSelector("::-p-text(slow.kivo.json)");

  const written = JSON.parse(readFileSync(path, "utf8")) as KivoProject;
  expect([written.timeline.tracks[0]?.locked, await lockedTracks()]).toEqual([false, 1]);
  await topBar("New Project");
  await answer("Do not save");
  await expect.poll(projectName).toBe("Untitled Project");
});

test("an edit made while a dropped library medium is probed stays", async () => {
  await app.invoke("local_library_add", { paths: [await makeImage(app.path("still.webp"))] });
  await app.reload();
  await topBar("New Project");
  await app.click("::-p-text(Local Assets)");
  const release = await holdAnswers(app, "probe_media");
  const timeline = new Timeline(app);
  await app.drag(".asset-card", await timeline.at("pip", 5000));
  await toggleLock();
  await release();
  await expect.poll(async () => (await timeline.spans("pip"))[0]?.[1]).toBe(3000);
  expect(await lockedTracks()).toBe(1);
});

test("the chosen language shows at once, names new tracks and lasts over a restart", async () => {
  await app.page.select(".language-selector select", "de");
  await app.click(".top-bar ::-p-text(Neues Projekt)");
  await expect.poll(() => app.texts(".track-name")).toContain("Musik 1");
  await app.restart();
  expect(await app.page.evaluate(() => document.documentElement.lang)).toBe("de");
  await app.page.select(".language-selector select", "en");
});
