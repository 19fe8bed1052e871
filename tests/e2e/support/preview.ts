import { sampleProject } from "../../../ui/model/samples";
import { letterbox } from "../../../ui/model/stage";
import { formatTimecode, parseTimecode } from "../../../ui/model/timecode";
import type { KivoProject, KivoTrack } from "../../../ui/model/types";
import type { App } from "./app";
import { openProject } from "./editor";
import type { Rgb } from "./media";
import { waitFor } from "./system";

export const PLAY_PAUSE = '.preview-icon-btn[title="Play/Pause"]';
const TIME_FIELD = ".preview-time-field";
const FPS = 30;

/** A project of these tracks whose clips name their files as their `asset_id`. */
export function projectOfFiles(...tracks: KivoTrack[]): KivoProject {
  const project = sampleProject(...tracks.map((track, index) => ({ ...track, id: `t${index}` })));
  const ids = new Set(tracks.flatMap((track) => track.clips.map((clip) => clip.asset_id)));
  const files = [...ids].filter((id) => id.startsWith("/"));
  return { ...project, assets: files.map((path) => ({ id: path, path, added_at_ms: 1 })) };
}

/** Works the preview panel and reads what it shows. Places are fractions of a 16:9 canvas. */
export class Preview {
  constructor(private readonly app: App) {}

  /** Opens a project in a fresh page. */
  async open(project: KivoProject) {
    await this.app.reload();
    await openProject(this.app, project);
    await this.app.page.waitForSelector(".preview-overlay");
  }

  async timeMs() {
    const text = await this.app.page.$eval(`input${TIME_FIELD}`, (field) => field.value);
    return parseTimecode(text, FPS)!;
  }

  async seek(timeMs: number) {
    await this.app.fill(TIME_FIELD, formatTimecode(timeMs, FPS));
    await this.app.press("Return");
  }

  /** Chooses the entry of a menu: the speed's is the first, the ratio's the second. */
  async choose(menu: 1 | 2, label: string) {
    await this.app.click(`.player-dropdown:nth-child(${menu}) .player-dropdown-trigger`);
    await this.app.click(`.player-dropdown-menu ::-p-text(${JSON.stringify(label)})`);
    await waitFor(
      "the menu to close",
      async () => !(await this.app.page.$(".player-dropdown-menu")),
    );
  }

  /** The project's canvas in the window. */
  async viewport(ratio = 16 / 9) {
    const stage = await this.app.page.$eval(".preview-stage", (node) => {
      const { x, y, width, height } = node.getBoundingClientRect();
      return { x, y, w: width, h: height };
    });
    return letterbox(stage, ratio);
  }

  async point(fractionX: number, fractionY: number) {
    const { x, y, w, h } = await this.viewport();
    return { x: x + fractionX * w, y: y + fractionY * h };
  }

  async pixel(fractionX = 0.5, fractionY = 0.5) {
    return this.app.page.$eval(
      "canvas.preview-video",
      (canvas, { x, y }) => {
        const { left, top } = canvas.getBoundingClientRect();
        // Through a copy: reading the canvas itself would change how the web view draws it.
        const copy = document.createElement("canvas").getContext("2d")!;
        copy.drawImage(canvas, Math.floor(x - left), Math.floor(y - top), 1, 1, 0, 0, 1, 1);
        return [...copy.getImageData(0, 0, 1, 1).data.slice(0, 3)] as Rgb;
      },
      await this.point(fractionX, fractionY),
    );
  }
}
