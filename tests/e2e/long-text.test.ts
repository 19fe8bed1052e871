import { existsSync } from "node:fs";
import { expect, test } from "vitest";
import { findClip } from "../../ui/model/project";
import { sampleClip, sampleProject, sampleTrack } from "../../ui/model/samples";
import type { KivoProject } from "../../ui/model/types";
import type { App } from "./support/app";
import { sharedApp } from "./support/fixture";
import { Inspector } from "./support/inspector";
import { boxWidth, titleTrack as title, watchPauses, wordsOfLength } from "./support/longText";
import { projectOfFiles } from "./support/preview";

const app = sharedApp();
const inspector = new Inspector(app);

/** A title of a million characters, and the start of it that is short enough to be one piece. */
const LONG = wordsOfLength(1_000_000);
const SHORT = LONG.slice(0, 999);
/**
 * Longest that the page may go without answering: a moment, with room for a busy machine. Where
 * each character was measured apart, 10,000 of them held it for more than a second.
 */
const MOMENT_MS = 1500;

const largest = (values: number[]) => values.reduce((most, value) => Math.max(most, value));

/** Saves the project as, expects the refusal, and gives the project that the page sent. */
async function refusedSave(app: App) {
  await app.page.evaluate(() => {
    const { invoke } = window.kivo;
    window.kivo = {
      ...window.kivo,
      invoke: <Result>(name: string, args?: object) => {
        if (name === "project_save_as") {
          (window as { sentProject?: string }).sentProject = (
            args as { projectJson: string }
          ).projectJson;
        }
        return invoke<Result>(name, args);
      },
    };
  });
  await app.click(".top-bar ::-p-text(Save As)");
  await app.saveAs(app.path("long-saved.kivo.json"));
  await app.page.waitForSelector(
    "::-p-xpath(//*[contains(@class, 'error-banner')][contains(., 'The project is too large to save')])",
  );
  expect(existsSync(app.path("long-saved.kivo.json"))).toBe(false);
  // Only the two titles' layouts cross over, not the whole text.
  const layouts = await app.page.evaluate(() => {
    const sent = JSON.parse((window as { sentProject?: string }).sentProject!) as KivoProject;
    const clips = sent.timeline.tracks.flatMap((track) => track.clips);
    return clips.map(({ id, layout }) => ({ id, layout }));
  });
  const clips = layouts.map(({ id, layout }) => sampleClip(id, 0, 3000, { layout }));
  return sampleProject(sampleTrack("text", clips));
}

const xOffsets = (project: KivoProject, clipId: string) =>
  findClip(project, clipId)!.clip.layout!.charXOffsetsRef!;

test("a title of a million characters opens and is typed in while the page answers, and is measured", async () => {
  await app.maximize();
  const project = projectOfFiles(title("short", SHORT), title("long", LONG));
  const file = app.writeFile("long.kivo.json", JSON.stringify(project));
  const opening = await watchPauses(app);
  await app.click(".top-bar ::-p-text(Open Project)");
  await app.chooseFiles(file);
  // The box is fitted to the text once the whole of it has been measured.
  await app.page.waitForSelector(
    ".text-overlay-item + .text-overlay-reference + .text-overlay-item",
  );
  const initial = await boxWidth(app, 1);
  await expect.poll(() => boxWidth(app, 1), { timeout: 120_000 }).toBeGreaterThan(initial * 100);
  const openedPauseMs = await opening();
  console.log(`longest pause while opening: ${openedPauseMs.toFixed(0)} ms`);
  expect(openedPauseMs).toBeLessThan(MOMENT_MS);

  await inspector.select("long");
  await app.click(".inspector-text-box");
  await app.press("ctrl+End");
  const measured = await boxWidth(app, 1);
  const typing = await watchPauses(app);
  await app.type("x");
  await expect.poll(() => boxWidth(app, 1), { timeout: 120_000 }).toBeGreaterThan(measured);
  const typedPauseMs = await typing();
  console.log(`longest pause after typing: ${typedPauseMs.toFixed(0)} ms`);
  expect(typedPauseMs).toBeLessThan(MOMENT_MS);

  // A window resized while the text is measured moves it on the page, not within its block.
  const typed = await boxWidth(app, 1);
  await app.type("y");
  await app.resize(800, 600);
  await app.maximize();
  await expect.poll(() => boxWidth(app, 1), { timeout: 120_000 }).toBeGreaterThan(typed);

  // Measured, the title makes the project larger than a project file may be: the save is refused,
  // and the project that the page would have written is checked instead.
  const saved = await refusedSave(app);
  const [line, ...more] = xOffsets(saved, "long");
  expect(more).toEqual([]);
  expect(line).toHaveLength(LONG.length + 2);
  // Each "ab " is as wide as the first, all the way along, to within the rounding of its pieces
  // and of the page's coordinates, which are single floats: 2 px apart beyond 16,777,216 px.
  const step = line![3]! - line![0]!;
  const floatStep = (x: number) => 2 ** (Math.floor(Math.log2(Math.max(x, 1))) - 23);
  const misfits = line!
    .slice(3, LONG.length)
    .map((x, i) => Math.abs(x - line![i]! - step) - 2 * floatStep(x))
    .filter((excess) => excess > 0.5);
  expect(misfits).toEqual([]);
  // Where it starts, the long title lies as the same text does when it is short.
  const [short] = xOffsets(saved, "short");
  expect(short).toHaveLength(SHORT.length);
  expect(largest(short!.map((x, i) => Math.abs(x - line![i]!)))).toBeLessThan(0.5);
  const { charYOffsetsRef } = findClip(saved, "long")!.clip.layout!;
  expect(new Set(charYOffsetsRef![0])).toEqual(new Set([charYOffsetsRef![0]![0]]));
});

test("a million characters pasted into a title are previewed while the page answers", async () => {
  await app.reload();
  const file = app.writeFile("short.kivo.json", JSON.stringify(projectOfFiles(title("t", "Old"))));
  await app.click(".top-bar ::-p-text(Open Project)");
  await app.chooseFiles(file);
  await inspector.select("t");
  await app.click(".inspector-text-box");
  await app.press("ctrl+a");
  const before = await boxWidth(app, 0);
  await app.desktop.setClipboard(LONG);
  const pauses = await watchPauses(app);
  await app.press("ctrl+v");
  await expect.poll(() => boxWidth(app, 0), { timeout: 120_000 }).toBeGreaterThan(before * 100);
  const pastedPauseMs = await pauses();
  console.log(`longest pause after pasting: ${pastedPauseMs.toFixed(0)} ms`);
  expect(pastedPauseMs).toBeLessThan(MOMENT_MS);
});
