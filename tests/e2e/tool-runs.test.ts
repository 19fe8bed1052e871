import { spawnSync } from "node:child_process";
import { copyFileSync, existsSync, readFileSync, symlinkSync } from "node:fs";
import { dirname } from "node:path";
import { describe, expect, test } from "vitest";
import { sampleClip, sampleProject, sampleTrack } from "../../ui/model/samples";
import type { KivoProject } from "../../ui/model/types";
import type { App } from "./support/app";
import { DEFAULT_EXECUTABLE } from "./support/app";
import { showTab } from "./support/assets";
import { openProject } from "./support/editor";
import { sharedApp } from "./support/fixture";
import { PROJECT_ROOT, waitFor } from "./support/system";

/** The names of the program's children that are media tools. */
function runningTools(app: App) {
  const { stdout } = spawnSync("ps", ["-o", "comm=", "--ppid", String(app.process.pid)], {
    encoding: "utf8",
  });
  return stdout.split("\n").filter((name) => name === "ffprobe" || name === "ffmpeg");
}

const isRunning = (pid: string) => spawnSync("kill", ["-0", pid]).status === 0;

/** A click on a tab of the assets panel, which only a window that answers carries out. */
async function answersTheMouse(app: App, tab: string) {
  await showTab(app, tab);
  await app.page.waitForSelector(`.asset-tab.active[title="${tab}"]`);
}

describe("with the program's output in a file", () => {
  const app = sharedApp(() => ({ outputFile: app.path("program.log"), maximized: true }));
  // Each of these is the program's log to the program, and the tool's own pipe to a tool.
  const LOOPS = ["/dev/stderr", "/proc/self/fd/1", "/proc/self/fd/2"];

  test("media that lead back to whoever opens them are refused, and the window answers and closes", async () => {
    const project: KivoProject = {
      ...sampleProject(sampleTrack("video", [sampleClip("clip", 0, 5000, { asset_id: "loop-0" })])),
      assets: LOOPS.map((path, index) => ({ id: `loop-${index}`, path, added_at_ms: 1 })),
    };
    const refusal = (path: string) =>
      `Input file is not a regular file: ${path} is a different file for every program that opens it`;
    await openProject(app, project);
    await expect.poll(() => app.texts(".asset-card")).toHaveLength(LOOPS.length);
    // The preview of the clip at the playhead says why it has none.
    await expect
      .poll(async () => (await app.texts("body")).join())
      .toContain(`No preview for this file: ${refusal(LOOPS[0]!)}`);
    await answersTheMouse(app, "Text");
    await answersTheMouse(app, "Assets");
    expect(runningTools(app)).toEqual([]);

    for (const path of LOOPS) {
      await expect(app.invoke("probe_media", { path })).rejects.toThrow(refusal(path));
      await expect(app.invoke("ffmpeg_extract_thumbnail", { inputPath: path })).rejects.toThrow(
        refusal(path),
      );
    }
    expect(readFileSync(app.path("program.log"), "utf8")).toContain("[FFmpeg Thumbnail]");
    expect(await app.close()).toBe(0);
  });
});

describe("with a tool that never ends", () => {
  const program = () => app.path("program/editor");
  const toolPid = () => app.path("tool.pid");
  const app = sharedApp(() => {
    copyFileSync(DEFAULT_EXECUTABLE, program());
    const tools = dirname(app.path("program/tools/_"));
    app.writeFile(
      "program/tools/ffprobe",
      `#!/bin/sh\necho $$ >> "${toolPid()}"\nexec sleep 600\n`,
      0o755,
    );
    symlinkSync(`${PROJECT_ROOT}/build/tools/ffmpeg`, `${tools}/ffmpeg`);
    return { executable: program(), maximized: true };
  });

  test("the window answers and closes while the tool runs, for a medium and for the library", async () => {
    const clip = app.writeFile("media/clip.mp4", "");
    const waiting = [
      app.invoke("probe_media", { path: clip }),
      app.invoke("local_library_add", { paths: [clip] }),
    ].map((call) => call.catch((error: unknown) => error));
    const pids = await waitFor("both tools to start", () => {
      const started = existsSync(toolPid()) ? readFileSync(toolPid(), "utf8").split(/\s+/) : [];
      return started.filter(Boolean).length === 2 ? started.filter(Boolean) : undefined;
    });
    await answersTheMouse(app, "Text");
    await answersTheMouse(app, "Assets");
    expect(pids.every(isRunning)).toBe(true);

    expect(await app.close()).toBe(0);
    await Promise.all(waiting);
    await waitFor("the tools to end", () => !pids.some(isRunning));
  });
});
