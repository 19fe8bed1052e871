import { expect, test } from "vitest";
import { STATIC_TEXT_ASSET_ID } from "../../ui/model/constants";
import { allClips } from "../../ui/model/project";
import { sampleClip, sampleTrack } from "../../ui/model/samples";
import type { ClipLayout, KivoProject } from "../../ui/model/types";
import { savedProject } from "./support/editor";
import { sharedApp } from "./support/fixture";
import { Preview, projectOfFiles } from "./support/preview";

const app = sharedApp();

const text = (id: string, content: string, style: Partial<ClipLayout>) =>
  sampleTrack("text", [
    sampleClip(id, 0, 3000, {
      asset_id: STATIC_TEXT_ASSET_ID,
      content,
      layout: { x: 0.3, y: 0.4, w: 0.4, h: 0.2, fontSize: 73, ...style },
    }),
  ]);

const texts = projectOfFiles(
  text("plain", "Kivo 中文\nline two", {}),
  text("spaced", "A B C", { letterSpacing: 37.5, textAlign: "left", autoSize: false }),
  text("unspaced", "A B C", { textAlign: "left" }),
  text("vertical", "中文\n字", { textAlign: "vertical-right", lineHeight: 1.5, fontSize: 41 }),
);

const layouts = (project: KivoProject) => allClips(project).map(({ layout }) => layout);

async function openFile(path: string) {
  await app.click(".top-bar ::-p-text(Open Project)");
  await app.chooseFiles(path);
  await app.page.waitForSelector(".text-overlay-block");
  await app.page.waitForFunction(() => document.fonts.status === "loaded");
  await app.painted();
}

/** New asks about unsaved changes only when there are some. */
async function hasUnsavedChanges() {
  await app.click(".top-bar ::-p-text(New Project)");
  const modal = ".app-modal-card";
  await app.page.waitForFunction(
    (modal) => document.querySelector(modal) || !document.querySelector(".text-overlay-block"),
    {},
    modal,
  );
  const asked = (await app.page.$(modal)) !== null;
  if (asked) await app.click(".app-modal-actions ::-p-text(Do not save)");
  return asked;
}

test("a text measured in one window size is stored alike in another, and stays saved", async () => {
  await app.maximize();
  const first = app.writeFile("texts.kivo.json", JSON.stringify(texts));
  await openFile(first);
  const measured = await savedProject(app);
  const [plain, spaced, unspaced] = layouts(measured);
  expect(plain!.charXOffsetsRef![0]).toHaveLength(7);
  // The spacing is in pixels of the reference frame, as the font size is, and so in the export.
  const gap = (layout?: ClipLayout) => {
    const [a = 0, , b = 0] = layout?.charXOffsetsRef?.[0] ?? [];
    return b - a;
  };
  expect(gap(spaced) - gap(unspaced)).toBeCloseTo(2 * 37.5, 1);

  // The open project, just saved, meets new window sizes; then it is opened at each of them.
  const file = app.writeFile("measured.kivo.json", JSON.stringify(measured, null, 2));
  for (const [width, height] of [
    [800, 600],
    [1013, 677],
  ]) {
    await app.resize(width!, height!);
    expect(await hasUnsavedChanges()).toBe(false);
    await openFile(file);
    expect(await hasUnsavedChanges()).toBe(false);
    await openFile(file);
    expect(layouts(await savedProject(app))).toEqual(layouts(measured));
  }
});

test("a text's box is refitted to the canvas when the ratio changes", async () => {
  const preview = new Preview(app);
  const file = app.writeFile("ratio.kivo.json", JSON.stringify(texts));
  await openFile(file);
  await preview.choose(2, "9:16 (Phone)");
  await app.painted();
  const [plain] = layouts(await savedProject(app));
  expect(plain!.w).toBeCloseTo(plain!.measuredTextWidthRef! / 1920, 9);
  expect(plain!.h).toBeCloseTo((plain!.measuredTextHeightRef! * 9) / 16 / 1920, 9);
});
