import { expect } from "vitest";
import { findClip } from "../../../ui/model/project";
import type { App } from "./app";
import { savedProject } from "./editor";
import { expectLastMessage, recordMessages } from "./messages";
import { clipBlock } from "./timeline";

const PANEL = ".inspector-panel";

/** Works the inspector. Its controls are found by their English names. */
export class Inspector {
  constructor(private readonly app: App) {}

  /** A text or number field. */
  field = (label: string) => `${PANEL} input[aria-label="${label}"]:not([type=range])`;

  slider = (label: string) => `${PANEL} input[aria-label="${label}"][type=range]`;

  stepButton = (label: string, direction: "up" | "down") =>
    `${this.field(label)} + * button:${direction === "up" ? "first" : "last"}-child`;

  select(clipId: string) {
    return this.app.click(clipBlock(clipId));
  }

  async press(...names: string[]) {
    for (const name of names) await this.app.click(`${PANEL} ::-p-aria(${name}[role="button"])`);
  }

  openTab(name: string) {
    return this.app.click(`${PANEL} ::-p-aria(${name}[role="tab"])`);
  }

  /** Types over a field and leaves it. */
  async enter(label: string, text: string) {
    await this.app.fill(this.field(label), text);
    await this.app.press("Tab");
  }

  /** The texts of some fields, by their names. */
  async values(...labels: string[]) {
    const valueOf = (label: string) =>
      this.app.page.$eval(this.field(label), (node) => (node as HTMLInputElement).value);
    const entries = labels.map(async (label) => [label, await valueOf(label)] as const);
    return Object.fromEntries(await Promise.all(entries));
  }

  shows(values: Record<string, string>) {
    return expect.poll(() => this.values(...Object.keys(values))).toEqual(values);
  }

  hasTitle(title: string) {
    return expect.poll(() => this.app.texts(`${PANEL} .panel-header`)).toEqual([title]);
  }

  undo() {
    return this.app.click(".timeline-history-btn");
  }

  async savedClip(clipId: string) {
    return findClip(await savedProject(this.app), clipId)!.clip;
  }

  /** Exports at 480p through the dialog, and gives the file's path. */
  async exported(name: string) {
    const { app } = this;
    await recordMessages(app);
    await app.click(".top-bar ::-p-text(Export Video)");
    await (await app.page.waitForSelector("select[name=resolution]"))!.select("480p");
    await app.click(".export-modal .primary");
    await app.saveAs(app.path(name));
    await app.acceptDialog();
    await expectLastMessage(app, "Export completed.");
    await app.page.waitForSelector(".export-modal", { hidden: true });
    return app.path(name);
  }
}
