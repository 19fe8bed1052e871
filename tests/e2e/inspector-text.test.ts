import { existsSync, readFileSync, truncateSync } from "node:fs";
import { join } from "node:path";
import { beforeAll, expect, test } from "vitest";
import {
  DEFAULT_FONT_FAMILY,
  FALLBACK_TEXT_BOX,
  STATIC_TEXT_ASSET_ID,
  SUBTITLE_GROUP_ASSET_ID,
} from "../../ui/model/constants";
import { findClip } from "../../ui/model/project";
import { sampleClip, sampleTrack } from "../../ui/model/samples";
import { savedProject } from "./support/editor";
import { sharedApp } from "./support/fixture";
import { Inspector } from "./support/inspector";
import { colorDistance, decodeFrame, type Rgb } from "./support/media";
import { expectLastMessage, recordMessages } from "./support/messages";
import { Preview, projectOfFiles } from "./support/preview";
import { runProgram } from "./support/system";
import { clipBlock, Timeline } from "./support/timeline";

const app = sharedApp();
beforeAll(() => app.resize(1280, 960));
const inspector = new Inspector(app);
const preview = new Preview(app);

const DIALOG = ".color-picker-modal";
const OVERLAY_TEXT = ".text-overlay-block";

async function openText() {
  const fields = { asset_id: STATIC_TEXT_ASSET_ID, content: "Old", layout: FALLBACK_TEXT_BOX };
  await preview.open(projectOfFiles(sampleTrack("text", [sampleClip("text", 0, 2000, fields)])));
  await recordMessages(app);
  await inspector.select("text");
  await inspector.hasTitle("Static Subtitle");
}

const overlayStyle = (property: string) =>
  app.page.$eval(
    OVERLAY_TEXT,
    (node, name) => getComputedStyle(node).getPropertyValue(name),
    property,
  );

const dialogValues = () =>
  app.page.$$eval(`${DIALOG} input`, (fields) => fields.map(({ value }) => value).join(" "));

const swatch = (color: string) => `${DIALOG} .color-swatch[aria-label="${color}"]`;

async function openColorDialog(name: string) {
  await inspector.press(name);
  const dialog = await app.page.waitForSelector(DIALOG);
  await dialog!.evaluate(async (node) => {
    for (const slide of node.getAnimations()) await slide.finished;
  });
}

async function typeColor(name: string, text: string) {
  await openColorDialog(name);
  await app.fill(".html-input", text);
  await app.click(".confirm-btn");
}

test("a double-click leads to the text, and each change of style is one undo step", async () => {
  await openText();
  // Away from the click that selected the clip, or the three would count as one triple click.
  await app.doubleClick(await app.pointOf(clipBlock("text"), 0.75));
  await app.page.waitForSelector(".inspector-text-box:focus");
  await app.type("HIS sizes");
  await app.press("BackSpace");
  await expect.poll(() => app.texts(OVERLAY_TEXT)).toEqual(["HIS size"]);
  await inspector.undo();
  await expect.poll(() => app.texts(OVERLAY_TEXT)).toEqual(["Old"]);

  await inspector.press("B", "I");
  await expect.poll(() => overlayStyle("font-weight")).toBe("700");
  await inspector.undo();
  await expect.poll(() => overlayStyle("font-style")).toBe("normal");

  // A number past the field's bounds counts as the bound, and the field says so.
  await app.fill(inspector.field("Letter Spacing"), "9999");
  await app.press("Return");
  await inspector.shows({ "Letter Spacing": "50" });
  await expect.poll(() => overlayStyle("letter-spacing")).not.toBe("normal");
  await inspector.enter("Line Height", "-7");
  await inspector.shows({ "Line Height": "0.5" });
  await inspector.undo();
  await inspector.shows({ "Letter Spacing": "50", "Line Height": "1.2" });
  await inspector.undo();
  await inspector.shows({ "Letter Spacing": "0" });
  await expect.poll(() => overlayStyle("letter-spacing")).toBe("normal");

  await inspector.enter("Rotation", "400");
  await inspector.shows({ Rotation: "40" });
  await inspector.press("Vertical Center");
  await app.page.waitForSelector(`${inspector.field("Rotation")}:disabled`);
  await inspector.press("Horizontal Left");
  await inspector.shows({ Rotation: "0" });
});

test("a text's style is saved, reopened and exported", async () => {
  await openText();
  await inspector.press("B", "Horizontal Left");
  await inspector.enter("Outline Width", "x51");
  await inspector.shows({ "Outline Width": "4" });
  await app.click(inspector.stepButton("Outline Width", "up"));
  await app.click(inspector.stepButton("Line Height", "down"));
  await inspector.enter("Letter Spacing", "3px");
  await inspector.enter("Text Scale", "500");
  await inspector.enter("Background Opacity", "0");
  await inspector.shows({ "Outline Width": "5", "Line Height": "1.1", "Text Scale": "200" });
  await typeColor("Text Color", "ff0000");
  await typeColor("Outline Color", "#00f");
  await typeColor("Background Color", "#00ff00");
  await expect.poll(() => overlayStyle("color")).toBe("rgb(255, 0, 0)");

  const saved = await savedProject(app);
  await preview.open(saved);
  expect(findClip(saved, "text")?.clip.layout).toMatchObject({
    fontWeight: "bold",
    textAlign: "left",
    rotation: 0,
    outlineWidth: 5,
    lineHeight: expect.closeTo(1.1),
    letterSpacing: 3,
    fontSize: 200,
    autoSize: false,
    backgroundColorOpacity: 0,
    textColor: "#ff0000",
    outlineColor: "#0000ff",
    backgroundColor: "#00ff00",
  });
  const { rgb } = await decodeFrame(await inspector.exported("styled.mp4"), 1);
  const pixelsOf = (color: Rgb) =>
    Array.from({ length: rgb.length / 3 }, (_, i) => [...rgb.subarray(i * 3, i * 3 + 3)]).filter(
      (pixel) => colorDistance(pixel, color) < 60,
    ).length;
  expect(pixelsOf([255, 0, 0])).toBeGreaterThan(200);
  expect(pixelsOf([0, 0, 255])).toBeGreaterThan(200);
  expect(pixelsOf([0, 255, 0])).toBeGreaterThan(1000);
});

test("the colour dialog keeps its fields in step and reports only real colours", async () => {
  await openText();
  await openColorDialog("Text Color");
  await expect.poll(dialogValues).toBe("0 0 100 255 255 255 #ffffff");
  await app.click(swatch("#FF0000"));
  await app.page.waitForSelector(`${swatch("#FF0000")}.active`);
  await app.fill(`${DIALOG} ::-p-aria(Hue \\(H\\):[role="spinbutton"])`, "120");
  await expect.poll(dialogValues).toBe("120 100 100 0 255 0 #00ff00");
  await app.fill(`${DIALOG} .value-inputs + .value-inputs input`, "300");
  await expect.poll(dialogValues).toBe("60 100 100 255 255 0 #ffff00");
  await app.click(".add-custom-btn");
  await app.click(await app.pointOf(".react-colorful__saturation", 0.5, 0.5));
  await expect.poll(dialogValues).toMatch(/^60 [45]\d [45]\d /);

  await app.click(".eyedropper-btn");
  await app.acceptDialog();
  await expectLastMessage(app, /does not support screen color picking/);

  const centred = await app.pointOf(".modal-title");
  const moved = { x: Math.round(centred.x) + 100, y: Math.round(centred.y) - 50 };
  await app.drag(centred, moved);
  expect(await app.pointOf(".modal-title")).toEqual({ x: centred.x + 100, y: centred.y - 50 });
  await app.click(".cancel-btn");
  expect(await overlayStyle("color")).toBe("rgb(255, 255, 255)");

  // "bad" is a colour of three digits, but only the beginning of what is typed.
  await openColorDialog("Outline Color");
  await app.click(swatch("#ffff00"));
  await app.fill(".html-input", "bad:text");
  await app.click(".confirm-btn");
  const { layout } = await inspector.savedClip("text");
  expect([layout?.textColor, layout?.outlineColor]).toEqual([undefined, "#ffff00"]);
});

test("a font is imported, applied, chosen again and deleted", async () => {
  await openText();
  const chosenFont = () => app.texts(".font-select option:checked");
  await inspector.press("Import Font");
  await app.chooseFiles(app.writeFile("font.txt", "not a font"));
  await expectLastMessage(app, /^Unsupported font file type/);
  // Sparse, so that only reading it whole would cost.
  const big = app.writeFile("Big.ttf", "");
  truncateSync(big, 300 << 20);
  const notAFont = app.writeFile("Text.ttf", "not a font");
  for (const [path, reason] of [
    [big, "is 314.6 MB, larger than any font"],
    [notAFont, "is not a TrueType or OpenType font"],
  ]) {
    await inspector.press("Import Font");
    await app.chooseFiles(path!);
    await expectLastMessage(app, `Unsupported font file: ${path} ${reason}`);
  }
  expect(existsSync(join(app.dataFolder, "fonts"))).toBe(false);

  const installed = String(await runProgram("fc-match", ["--format=%{file}", "monospace"]));
  await inspector.press("Import Font");
  await app.chooseFiles(app.writeFile("Own Face.ttf", readFileSync(installed)));
  await expectLastMessage(app, "Font imported: Own Face");
  await expect.poll(() => overlayStyle("font-family")).toMatch(/^"Own Face"/);
  const { layout } = await inspector.savedClip("text");
  expect(layout?.fontFile).toContain(app.dataFolder);

  const [defaultId, importedId] = await app.page.$$eval(".font-select option", (options) =>
    options.map(({ value }) => value),
  );
  await app.page.select(".font-select", defaultId!);
  await expect.poll(() => overlayStyle("font-family")).not.toContain("Own Face");
  await app.page.waitForSelector(".toolbar-action-btn:last-child:disabled");
  await app.page.select(".font-select", importedId!);
  await expect.poll(chosenFont).toEqual(["Own Face"]);

  await inspector.press("Delete Font");
  await expectLastMessage(app, "Font deleted: Own Face");
  expect(await app.texts(".font-select option")).toEqual([DEFAULT_FONT_FAMILY]);
  expect(await overlayStyle("font-family")).not.toContain("Own Face");
});

test("the subtitle line picked on the timeline is the one edited", async () => {
  const subtitle_items = [
    { start_ms: 0, end_ms: 1000, text: "First" },
    { start_ms: 3000, end_ms: 4500, text: "Second" },
  ];
  const group = sampleClip("group", 0, 4500, { asset_id: SUBTITLE_GROUP_ASSET_ID, subtitle_items });
  await preview.open(projectOfFiles(sampleTrack("subtitle", [group])));
  const timeline = new Timeline(app);
  await app.boxOf(clipBlock("group"));
  await app.click(await timeline.at("subtitle", 2000));
  await inspector.hasTitle("Subtitle Group");
  expect(await app.texts(".inspector-note")).toEqual(["2 subtitle lines"]);

  await app.click(await timeline.at("subtitle", 3500));
  await inspector.hasTitle("Subtitle Edit");
  expect(await app.texts(".inspector-hint")).toEqual(["Current line (00:00:03:00 - 00:00:04:15)"]);
  await app.fill(".inspector-text-box", "Changed");
  await preview.seek(3500);
  await expect.poll(() => app.texts(".subtitle-cue")).toEqual(["Changed"]);
  const saved = await inspector.savedClip("group");
  expect(saved.subtitle_items?.map(({ text }) => text)).toEqual(["First", "Changed"]);
});
