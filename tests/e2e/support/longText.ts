import { STATIC_TEXT_ASSET_ID } from "../../../ui/model/constants";
import { sampleClip, sampleTrack } from "../../../ui/model/samples";
import type { App } from "./app";

/** A title of that many characters, words of two letters and a space, as a user might paste. */
export const wordsOfLength = (characters: number) =>
  "ab ".repeat(Math.floor(characters / 3)) + "ab".slice(0, characters % 3);

/** A text track with one title of three seconds in a box in the middle of the canvas. */
export const titleTrack = (id: string, content: string) =>
  sampleTrack("text", [
    sampleClip(id, 0, 3000, {
      asset_id: STATIC_TEXT_ASSET_ID,
      content,
      layout: { x: 0.3, y: 0.4, w: 0.4, h: 0.2, fontSize: 50 },
    }),
  ]);

/** The width of a title's box in the preview, which follows its measured text. */
export const boxWidth = (app: App, index: number) =>
  app.page.$$eval(
    ".text-overlay-item",
    (items, at) => (items[at] as HTMLElement | undefined)?.offsetWidth ?? 0,
    index,
  );

/**
 * Keeps the page's longest task, during which no input is answered, and gives a function that
 * stops and reads it in milliseconds.
 */
export async function watchPauses(app: App) {
  const watch = await app.page.evaluateHandle(() => {
    const state = { longestMs: 0 };
    const note = (entries: PerformanceEntryList) => {
      for (const { duration } of entries) state.longestMs = Math.max(state.longestMs, duration);
    };
    const observer = new PerformanceObserver((list) => note(list.getEntries()));
    observer.observe({ type: "longtask" });
    return { state, observer, note };
  });
  return () =>
    watch.evaluate(({ state, observer, note }) => {
      note(observer.takeRecords());
      observer.disconnect();
      return state.longestMs;
    });
}
