import { join } from "node:path";
import { afterAll, afterEach, beforeAll, expect } from "vitest";
import { App, type LaunchOptions } from "./app";
import { hasEnded, PROJECT_ROOT } from "./system";

/**
 * One running program for the tests of a file or `describe` block. A failed test leaves a picture
 * of the screen in build/failures, and an exception that the page did not catch fails its test.
 */
export function sharedApp(options: LaunchOptions | (() => LaunchOptions) = {}) {
  const app = new App();
  beforeAll(() => app.start(typeof options === "function" ? options() : options));
  afterAll(() => app.dispose());

  afterEach(async ({ task }) => {
    if (task.result?.state === "fail") {
      const name = `${task.name.replace(/\W+/g, "-")}.png`;
      const picture = await app.desktop.screenshot(join(PROJECT_ROOT, "build/failures", name));
      const ended = hasEnded(app.process)
        ? `The program has ended: ${app.process.exitCode ?? app.process.signalCode}\n`
        : "";
      console.error(`Screen: ${picture}\n${ended}Last output:\n${app.output.slice(-2000)}`);
    }
    expect(app.pageErrors.splice(0)).toEqual([]);
  });
  return app;
}
