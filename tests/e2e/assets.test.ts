import { existsSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { beforeAll, beforeEach, describe, expect, test } from "vitest";
import { centredLayout } from "../../ui/model/layout";
import { sampleClip, sampleProject, sampleTrack } from "../../ui/model/samples";
import type { ImportedFontInfo, KivoProject, WorkItem } from "../../ui/model/types";
import { assetCard, dropCard, importMedia, importSubtitle, showTab } from "./support/assets";
import { openProject, savedProject } from "./support/editor";
import { sharedApp } from "./support/fixture";
import { colorDistance, makeAudio, makeImage, makeVideo, type Rgb } from "./support/media";
import { expectLastMessage, recordMessages } from "./support/messages";
import { runProgram } from "./support/system";
import { Timeline } from "./support/timeline";

const RED: Rgb = [255, 0, 0];
const BLUE: Rgb = [0, 0, 255];

const app = sharedApp();
const timeline = new Timeline(app);
const video = app.path("media/Red clip #1.mp4");
const image = app.path("media/blue 图.png");
const sound = app.path("media/tone.wav");

beforeAll(async () => {
  await makeVideo(video, { video: "color=red:s=320x180:r=30" });
  await makeImage(image, "color=blue:s=320x180");
  await makeAudio(sound);
});

beforeEach(async () => {
  await app.reload();
  await recordMessages(app);
});

const readJson = <T>(path: string) => JSON.parse(readFileSync(path, "utf8")) as T;

const expectTexts = (selector: string, expected: unknown[]) =>
  expect.poll(() => app.texts(selector)).toEqual(expected);

/** Waits until the middle of a picture on the page has that colour. */
async function expectColor(selector: string, color: Rgb) {
  const middle = (node: Element) => {
    const context = new OffscreenCanvas(9, 9).getContext("2d")!;
    context.drawImage(node as HTMLImageElement | HTMLCanvasElement, 0, 0, 9, 9);
    return [...context.getImageData(4, 4, 1, 1).data];
  };
  await expect
    .poll(async () => colorDistance(await app.page.$eval(selector, middle), color))
    .toBeLessThan(30);
}

async function deleteCard(name: string) {
  await app.hover(assetCard(name));
  await app.click(`${assetCard(name)} .asset-delete-btn`);
}

async function newProject() {
  await app.click(".top-bar ::-p-text(New Project)");
  await app.page.waitForSelector(".track-lane-row");
}

describe("media", () => {
  test("imported files become cards that can be searched, used and, while unused, deleted", async () => {
    await newProject();
    await importMedia(app, video, image, sound);
    await expectLastMessage(app, "Imported 3 project assets successfully.");
    await expectTexts(".asset-type-badge", ["Video", "Image", "Audio"]);
    await expectColor(`${assetCard("Red clip #1.mp4")} img`, RED);
    await expectColor(`${assetCard("blue 图.png")} img`, BLUE);

    await importMedia(app, sound);
    await expectLastMessage(app, "Skipped 1 duplicate files.");

    await app.fill(".asset-search-input", " rED");
    await expectTexts(".asset-card-title", ["Red clip #1.mp4"]);
    await app.fill(".asset-search-input", "media");
    await expectTexts(".asset-grid", ["No matching assets found."]);
    await app.fill(".asset-search-input", "");

    await dropCard(app, "Red clip #1.mp4", await timeline.at("video", 500));
    await app.page.waitForSelector(`${assetCard("Red clip #1.mp4")} .asset-delete-btn:disabled`);
    await expectTexts(".asset-used-badge", ["✓"]);

    await deleteCard("blue 图.png");
    await expectTexts(".asset-type-badge", ["Video", "Audio"]);
    await app.click('[title="Undo"]');
    await expectTexts(".asset-type-badge", ["Video", "Image", "Audio"]);
    await deleteCard("tone.wav");
    await expectTexts(".asset-type-badge", ["Video", "Image"]);
    expect((await savedProject(app)).assets).toMatchObject([
      { path: video, duration_ms: 2000, has_audio: true },
      { path: image, has_audio: false },
    ]);
  });

  test("an SRT file becomes a subtitle clip, and a broken one changes nothing", async () => {
    await newProject();
    await importSubtitle(app, app.writeFile("broken.srt", "1\n00:00:01 -> soon\nHello\n"));
    await expectLastMessage(app, "No valid subtitle content found.");
    expect(await app.page.$('[title="Undo"]:disabled')).not.toBeNull();

    const cues = [
      "1\r\n00:00:01,000 --> 00:00:02,000\r\n你好",
      "2\r\n00:00:03,000 --> 00:00:04,500\r\nTwo",
    ];
    await importSubtitle(app, app.writeFile("100% good.srt", `\ufeff${cues.join("\r\n\r\n")}`));
    await expectTexts("[data-subtitle-index]", ["你好", "Two"]);
  });

  test("the local library outlasts the page, lends its media to a project and forgets on request", async () => {
    await showTab(app, "Assets", "Local Assets");
    await importMedia(app, video, image, sound);
    await expectLastMessage(app, "Imported 3 local assets successfully.");
    await importMedia(app, image);
    await expectLastMessage(app, "Imported 0 local assets successfully.");

    await app.reload();
    await newProject();
    for (const [subTab, name] of [
      ["Local Audio", "tone.wav"],
      ["Local Images", "blue 图.png"],
      ["Local Videos", "Red clip #1.mp4"],
    ]) {
      await showTab(app, "Assets", subTab);
      await expectTexts(".asset-card-title", [name]);
    }
    await dropCard(app, "Red clip #1.mp4", await timeline.at("video", 500));
    await expect.poll(() => timeline.spans("video")).toEqual([[0, 2000]]);
    await expectTexts(".asset-used-badge", ["✓"]);

    await showTab(app, "Assets", "Local Assets");
    await deleteCard("blue 图.png");
    await expectTexts(".asset-type-badge", ["Video", "Audio"]);
    const libraryFile = join(app.dataFolder, "local-library.json");
    expect(readJson(libraryFile)).toMatchObject([{ path: video }, { path: sound }]);
    expect(existsSync(image)).toBe(true);

    await recordMessages(app);
    writeFileSync(libraryFile, "[{");
    await deleteCard("tone.wav");
    await expectLastMessage(app, /^Failed to delete local asset: Failed to parse local library: /);
    await expectTexts(".asset-type-badge", ["Video", "Audio"]);
    rmSync(libraryFile);
  });
});

test("imported fonts are loaded with the page, past one that is no font", async () => {
  const installed = String(await runProgram("fc-match", ["-f", "%{file}", "monospace"]));
  const fonts = [];
  for (const name of ["Broken.ttf", "1 Own (face).ttf"]) {
    const sourcePath = app.writeFile(name, readFileSync(installed));
    fonts.push(await app.invoke<ImportedFontInfo>("import_font_file", { sourcePath }));
  }
  // Damaged since it was imported.
  writeFileSync(fonts[0]!.file, "no font");
  await app.reload();
  const faces = () => [...document.fonts].map((face) => [face.family, face.status]);
  await expect.poll(() => app.page.evaluate(faces)).toContainEqual(["1 Own (face)", "loaded"]);
});

describe("works", () => {
  const indexFile = join(app.dataFolder, "works-index.json");
  const storedWorks = () => readJson<WorkItem[]>(indexFile);
  const row = (name: string) =>
    `::-p-xpath(//*[contains(@class, "work-row")][.//*[@title="${name}"]])`;
  const press = (name: string, button: string) =>
    app.click(`${row(name)} .work-actions ::-p-text(${button})`);

  /** Two seconds of red, then three of blue. */
  const trip = (): KivoProject => ({
    ...sampleProject(
      sampleTrack("video", [
        sampleClip("red", 0, 2000, { layout: centredLayout(1, 1) }),
        sampleClip("blue", 2000, 3000, { asset_id: "image", layout: centredLayout(1, 1) }),
      ]),
    ),
    name: "Trip",
    assets: [
      { id: "video", path: video, added_at_ms: 1 },
      { id: "image", path: image, added_at_ms: 1 },
    ],
  });

  async function save(name: string) {
    await app.click(".top-bar ::-p-text(Save Project)");
    await app.fill(".app-modal-input", name);
    await app.press("Return");
  }

  beforeEach(async () => {
    rmSync(indexFile, { force: true });
    await app.reload();
    await recordMessages(app);
    await showTab(app, "Works");
  });

  test("a saved work shows the preview as its cover and reopens after a restart", async () => {
    await expectTexts(".works-list", ["No works yet. Save or open a project first."]);
    await openProject(app, trip());
    await expectColor(".preview-video", RED);
    await save("Holiday");
    await expectColor(".work-cover", RED);

    await app.click(await timeline.at("ruler", 3000));
    await expectColor(".preview-video", BLUE);
    await save("Holiday");
    await expectColor(".work-cover", BLUE);

    await app.restart();
    await showTab(app, "Works");
    await expectTexts(".work-info", [expect.stringMatching(/^Holiday\n.*\d\d:\d\d:\d\d\n00:05$/)]);
    await press("Holiday", "Edit");
    await expectTexts(".work-status-badge", ["Editing now"]);
    expect(await timeline.spans("video")).toEqual([
      [0, 2000],
      [2000, 3000],
    ]);
    await expectColor(".preview-video", RED);
    await expectColor(".work-cover", BLUE);
  });

  test("a work can be copied, revealed and deleted", async () => {
    await openProject(app, trip());
    await press("Trip", "Copy");
    await app.cancelDialog();
    await press("Trip", "Copy");
    await app.saveAs();
    await expectLastMessage(app, "Project copy saved.");
    await expectTexts(".work-title", ["Trip-Copy", "Trip"]);
    await expectTexts(`${row("Trip")} .work-status-badge`, ["Editing now"]);
    const [copy, original] = storedWorks() as [WorkItem, WorkItem];
    expect(dirname(copy.project_path)).toBe(join(app.dataFolder, "Projects"));
    expect(readJson(copy.project_path)).toEqual({
      ...readJson<KivoProject>(original.project_path),
      project_id: `proj-${copy.created_at_ms}`,
      name: "Trip-Copy",
      created_at_ms: copy.created_at_ms,
      updated_at_ms: copy.created_at_ms,
    });

    await app.doubleClick(`${row("Trip-Copy")} .work-title`);
    await expectTexts(`${row("Trip-Copy")} .work-status-badge`, ["Editing now"]);
    await press("Trip-Copy", "Reveal");
    await expect.poll(() => app.opened()).toEqual([`${dirname(copy.project_path)}/`]);

    const backOut = [
      () => app.press("Escape"),
      () => app.click({ x: 5, y: 300 }),
      async () => {
        await app.page.focus(".delete-work-modal .secondary");
        await app.press("Return");
      },
    ];
    for (const cancel of backOut) {
      await press("Trip", "Delete");
      await expectTexts(".delete-work-modal-path", [original.project_path]);
      await cancel();
      await expectTexts(".delete-work-modal", []);
    }
    expect(existsSync(original.project_path)).toBe(true);
    await press("Trip", "Delete");
    await app.press("Return");
    await expectLastMessage(app, "Work deleted.");
    await expectTexts(".work-title", ["Trip-Copy"]);
    expect(existsSync(original.project_path)).toBe(false);

    rmSync(copy.project_path);
    await app.reload();
    await showTab(app, "Works");
    await expectTexts(".work-missing-text", ["File missing"]);
    await expectTexts(".work-action-btn:enabled", ["Reveal", "Delete"]);
    await press("Trip-Copy", "Delete");
    await app.click(".delete-work-modal .danger");
    await expectTexts(".work-title", []);
    expect(storedWorks()).toEqual([]);
  });

  test("a damaged index is reported and left alone, and the project is saved all the same", async () => {
    const complaint = [expect.stringMatching(/^Failed to parse works index: /)];
    await openProject(app, trip());
    await expectTexts(".work-title", ["Trip"]);
    writeFileSync(indexFile, "[{");
    await press("Trip", "Delete");
    await app.click(".delete-work-modal .danger");
    await expectTexts(".error-banner", complaint);
    await expectTexts(".delete-work-modal button:enabled", ["Cancel", "Confirm delete"]);

    await app.reload();
    await showTab(app, "Works");
    await newProject();
    await expectTexts(".works-list, .error-banner", [
      "No works yet. Save or open a project first.",
    ]);
    expect((await savedProject(app)).name).toBe("Untitled Project");
    await expectTexts(".error-banner", complaint);
    expect(readFileSync(indexFile, "utf8")).toBe("[{");
  });
});
