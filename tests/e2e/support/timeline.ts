import type { TrackKind } from "../../../ui/model/types";
import { zoomLevelToPixelsPerMs } from "../../../ui/model/zoom";
import type { App } from "./app";
import type { Point } from "./input";

export const LANE_AREA = ".timeline-track-content-wrapper";

export const clipBlock = (clipId: string) => `.clip-block[data-clip-id="${clipId}"]`;

/** Reads the timeline as it is drawn, and finds places on it. A lane is the first of its kind. */
export class Timeline {
  constructor(private readonly app: App) {}

  zoomLevel() {
    return this.app.page.$eval("input.timeline-zoom-slider", (slider) => slider.valueAsNumber);
  }

  async pixelsPerMs() {
    return zoomLevelToPixelsPerMs(await this.zoomLevel());
  }

  private rectOf(selector: string) {
    return this.app.page.$eval(selector, (node) => {
      const { x, y, height } = node.getBoundingClientRect();
      return { x, y, height };
    });
  }

  /** The window point of a time on a lane or on the ruler. */
  async at(place: TrackKind | "ruler", timeMs: number): Promise<Point> {
    const row = place === "ruler" ? ".timeline-ruler" : `[data-track-kind="${place}"]`;
    const { y, height } = await this.rectOf(row);
    const { x } = await this.rectOf(".timeline-track-content");
    return { x: Math.round(x + timeMs * (await this.pixelsPerMs())), y: y + height / 2 };
  }

  /** The blocks on all lanes of a kind as [start, duration]. */
  async spans(kind: TrackKind, blocks = ".clip-block:not(.ghost-preview)") {
    const scale = await this.pixelsPerMs();
    const boxes = await this.app.page.$$eval(`[data-track-kind="${kind}"] ${blocks}`, (nodes) =>
      (nodes as HTMLElement[]).map(({ style }) => [style.left, style.width]),
    );
    return boxes.map((box) => box.map((px) => Math.round(parseFloat(px) / scale)));
  }

  selectedIds() {
    return this.app.page.$$eval(".track-clips .selected", (nodes) =>
      nodes.map((node) => node.getAttribute("data-clip-id")),
    );
  }

  /** The time at which the playhead's line is drawn. */
  async playheadMs() {
    const line = await this.rectOf(".global-playhead-line");
    const content = await this.rectOf(".timeline-track-content");
    return Math.round((line.x - content.x) / (await this.pixelsPerMs()));
  }

  scrollLeft() {
    return this.app.page.$eval(LANE_AREA, (area) => area.scrollLeft);
  }

  /** Pulls the separator above the timeline up to a height in the window. */
  async enlarge(topPx: number) {
    const separator = await this.app.pointOf(".panel-resize-handle-horizontal");
    await this.app.drag(separator, { x: separator.x, y: topPx }, { steps: 2 });
  }
}
