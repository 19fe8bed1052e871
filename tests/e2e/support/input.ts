import type { ElementHandle, Page } from "puppeteer-core";
import type { Desktop, NativeWindow } from "./desktop";
import { waitFor } from "./system";

/** In CSS pixels of the page. */
export interface Point {
  x: number;
  y: number;
}

/** A point, or the middle of an element. Selectors may use Puppeteer's `::-p-text(Save)`. */
type Target = string | ElementHandle | Point;

type Modifier = "ctrl" | "shift" | "alt";

interface SeenInput extends Point {
  pointerdown: number;
  pointerup: number;
  wheel: number;
  keydown: number;
}
type Counter = Exclude<keyof SeenInput, keyof Point>;

declare global {
  interface Window {
    seenInput?: SeenInput;
  }
}

/** Runs in the page. */
function seenInput() {
  if (window.seenInput) return window.seenInput;
  const seen = { x: -1, y: -1, pointerdown: 0, pointerup: 0, wheel: 0, keydown: 0 };
  const options = { capture: true, passive: true };
  const moved = (event: PointerEvent) => Object.assign(seen, { x: event.x, y: event.y });
  window.addEventListener("pointermove", moved, options);
  for (const type of ["pointerdown", "pointerup", "wheel", "keydown"] as const) {
    const count = (event: Event) => {
      if (!["Control", "Shift", "Alt"].includes((event as KeyboardEvent).key)) seen[type]++;
    };
    window.addEventListener(type, count, options);
  }
  return (window.seenInput = seen);
}

/** Some input never reaches the page (an open drop-down list, the window's own keys). */
const DELIVERY_MS = 5000;

/**
 * The real pointer and keyboard. Each action returns once the page has received it. As for a user,
 * two quick clicks on one spot are a double click.
 */
export abstract class Input {
  abstract readonly desktop: Desktop;
  abstract readonly page: Page;
  abstract readonly window: NativeWindow;

  /** Waits until the element is visible and at rest, scrolling to it if need be. */
  async pointOf(target: Target, fractionX = 0.5, fractionY = 0.5): Promise<Point> {
    if (typeof target === "object" && "x" in target) return target;
    const box = await this.boxOf(target);
    return { x: box.x + box.width * fractionX, y: box.y + box.height * fractionY };
  }

  boxOf(target: string | ElementHandle) {
    return waitFor(`${String(target)} to be visible`, async () => {
      const element = typeof target === "string" ? await this.page.$(target) : target;
      return element?.evaluate(async (node) => {
        (node as Element & { scrollIntoViewIfNeeded(): void }).scrollIntoViewIfNeeded();
        const before = node.getBoundingClientRect();
        await new Promise(requestAnimationFrame);
        const { x, y, width, height } = node.getBoundingClientRect();
        const resting = x === before.x && y === before.y && width > 0 && height > 0;
        return resting ? { x, y, width, height } : null;
      });
    });
  }

  async hover(target: Target) {
    const point = await this.pointOf(target);
    const [x, y] = [Math.round(point.x), Math.round(point.y)];
    const moveTo = (x: number) => ["mousemove", "--window", this.window.id, x, y];
    // A new page knows nothing of a pointer that is already there and so would not move.
    const isNewPage = (await this.page.evaluate(seenInput)).x === -1;
    await this.desktop.xdotool(...(isNewPage ? moveTo(x + 1) : []), ...moveTo(x));
    await this.delivered((seen) => seen.x === x && seen.y === y);
  }

  mouseDown() {
    return this.send("pointerdown", 1, "mousedown", 1);
  }

  mouseUp() {
    return this.send("pointerup", 1, "mouseup", 1);
  }

  async click(target: Target) {
    await this.hover(target);
    await this.send("pointerup", 1, "click", "--delay", 0, 1);
  }

  async doubleClick(target: Target) {
    await this.hover(target);
    await this.send("pointerup", 2, "click", "--repeat", 2, "--delay", 10, 1);
  }

  async rightClick(target: Target) {
    await this.hover(target);
    await this.send("pointerup", 1, "click", "--delay", 0, 3);
  }

  /** `beforeRelease` runs with the button still down, to look at the drag in progress. */
  async drag(from: Target, to: Target, { steps = 5, beforeRelease = async () => {} } = {}) {
    const end = await this.pointOf(to);
    const start = await this.pointOf(from);
    await this.hover(start);
    await this.mouseDown();
    try {
      for (let step = 1; step <= steps; step++) {
        const along = (a: number, b: number) => a + ((b - a) * step) / steps;
        await this.hover({ x: along(start.x, end.x), y: along(start.y, end.y) });
      }
      await beforeRelease();
    } finally {
      await this.mouseUp();
    }
  }

  /** Positive notches scroll down. */
  async wheel(target: Target, notches: number) {
    await this.hover(target);
    for (let notch = 0; notch < Math.abs(notches); notch++) {
      await this.send("wheel", 1, "click", "--delay", 0, notches > 0 ? 5 : 4);
    }
  }

  async holding(modifier: Modifier, action: () => Promise<unknown>) {
    await this.desktop.xdotool("keydown", modifier);
    try {
      await action();
    } finally {
      await this.desktop.xdotool("keyup", modifier);
    }
  }

  /** Keys by their X names: "ctrl+z", "Return", "Delete", "space", "Left". */
  async press(...keys: string[]) {
    await this.send("keydown", keys.length, "key", ...keys);
  }

  /** Text that the keyboard has no keys for arrives as from an input method. */
  async type(text: string) {
    if (/^[ -~]*$/.test(text)) await this.send("keydown", text.length, "type", "--", text);
    else await this.page.keyboard.sendCharacter(text);
  }

  /** Replaces the text of a field. */
  async fill(target: Target, text: string) {
    await this.click(target);
    await this.press("ctrl+a");
    await (text ? this.type(text) : this.press("BackSpace"));
  }

  private async send(counter: Counter, count: number, ...command: (string | number)[]) {
    const before = await this.page.evaluate(seenInput);
    await this.desktop.xdotool(...command);
    await this.delivered((seen) => seen[counter] >= before[counter] + count);
  }

  private async delivered(hasArrived: (seen: SeenInput) => boolean) {
    // The input may have been the one that ends the program.
    const arrived = () => this.page.evaluate(seenInput).then(hasArrived, () => true);
    await waitFor("the input", arrived, DELIVERY_MS).catch(() => {});
  }
}
