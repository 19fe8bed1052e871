import { basename } from "node:path";
import type { App } from "./app";
import type { Point } from "./input";
import { waitFor } from "./system";

export const assetCard = (name: string) =>
  `::-p-xpath(//*[contains(@class, "asset-grid")]/*[*[@title="${name}"]])`;

/** Shows a tab of the assets panel, on its first sub-tab unless one is named. */
export async function showTab(app: App, tab: string, subTab?: string) {
  await app.click(`.asset-tab[title="${tab}"]`);
  if (subTab) await app.click(`.asset-subnav ::-p-text(${subTab})`);
}

/** Imports into the list that the panel shows, and waits for the cards. */
export async function importMedia(app: App, ...paths: string[]) {
  await app.click(".asset-toolbar .mini-btn");
  await app.chooseFiles(...paths);
  for (const path of paths) await app.page.waitForSelector(assetCard(basename(path)));
}

/** Drags a card until its left edge, where the new clip will begin, is at that point. */
export async function dropCard(app: App, name: string, start: Point) {
  const clipCount = (await app.texts(".clip-block")).length;
  await app.hover(assetCard(name));
  const card = await app.boxOf(assetCard(name));
  const grip = { x: Math.round(card.x + card.width / 4), y: card.y + card.height / 2 };
  await app.drag(grip, { x: start.x + grip.x - card.x, y: start.y });
  await waitFor(
    "the new clip",
    async () => (await app.texts(".clip-block:not(.ghost-preview)")).length > clipCount,
  );
}

export async function importSubtitle(app: App, path: string) {
  await showTab(app, "Subtitles");
  await app.click(".asset-subtitle-import button");
  await app.chooseFiles(path);
}
