import { spawnSync } from "node:child_process";
import { copyFileSync, existsSync, readFileSync } from "node:fs";
import { expect, test } from "vitest";
import { DEFAULT_EXECUTABLE } from "./support/app";
import { SCREEN } from "./support/desktop";
import { sharedApp } from "./support/fixture";
import { waitFor } from "./support/system";

const app = sharedApp();

const pageSize = () => app.page.evaluate(() => ({ width: innerWidth, height: innerHeight }));

/** Covers the editor with an element of the test's own. */
const coverPage = (html = "") =>
  app.page.evaluate((html) => {
    const style = "position:fixed;inset:0;z-index:99999;background:white";
    document.body.innerHTML = `<div id="cover" style="${style}">${html}</div>`;
  }, html);

test("the window opens at 800 x 600 with the product's name", async () => {
  expect(app.window.title).toBe("Orvane");
  expect(await pageSize()).toEqual({ width: 800, height: 600 });
});

test("the page takes keys, but does not zoom, show a browser menu or log to the terminal", async () => {
  await coverPage("<input>");
  await app.page.evaluate(() => [console.log("chatter"), console.warn("chatter")]);
  await app.holding("ctrl", () => app.wheel("#cover", -3));
  await app.press("ctrl+plus");
  await app.rightClick("#cover");
  // A menu would have swallowed this click and these keys.
  await app.fill("input", "Typed!");
  expect(await app.page.$eval("input", (input) => input.value)).toBe("Typed!");
  expect(await pageSize()).toEqual({ width: 800, height: 600 });
  expect(app.output).not.toMatch(/chatter|Init Parameters/);
});

test("an element goes fullscreen, and Escape brings the window back", async () => {
  await coverPage('<button onclick="this.parentNode.requestFullscreen()">Go</button>');
  await app.click("button");
  await expect.poll(pageSize).toEqual(SCREEN);
  await app.desktop.xdotool("key", "Escape");
  await expect.poll(pageSize).toEqual({ width: 800, height: 600 });
  expect(await app.page.evaluate(() => document.fullscreenElement)).toBeNull();
});

test("the window never leaves the application's own page", async () => {
  const file = app.writeFile("other.html", "<p>other</p>");
  const asset = await app.page.evaluate((file) => window.kivo.assetUrl(file), file);
  for (const url of [asset, `file://${file}`, "http://127.0.0.1:9/", "app://other/"]) {
    await coverPage(`<a href="${url}">Away</a>`);
    await app.click("a");
    await app.invoke("project_new_default");
    await app.painted();
    expect(await app.texts("#cover")).toEqual(["Away"]);
  }
});

test("closing ends the program with 0, and local storage lasts", async () => {
  await app.page.evaluate(() => localStorage.setItem("kept", "yes"));
  expect(await app.close()).toBe(0);
  await app.start();
  expect(await app.page.evaluate(() => localStorage.getItem("kept"))).toBe("yes");
});

test("closing does not wait for a running command, and stops its tool", async () => {
  const executable = app.path("installed/orvane");
  copyFileSync(DEFAULT_EXECUTABLE, executable);
  const pidFile = app.path("tool.pid");
  for (const tool of ["ffmpeg", "ffprobe"]) {
    const script = `#!/bin/sh\necho $$ > "${pidFile}"\nexec sleep 1000\n`;
    app.writeFile(`installed/tools/${tool}`, script, 0o755);
  }
  await app.restart({ executable });
  await app.page.evaluate(
    (inputPath) => void window.kivo.invoke("ffmpeg_reverse_video", { inputPath }),
    app.writeFile("clip.mp4", ""),
  );
  const pid = await waitFor("the tool to start", () => Number(readFileSync(pidFile, "utf8")));

  expect(await app.close()).toBe(0);
  // The link goes when the process ends, even if nobody collects its status.
  await expect.poll(() => existsSync(`/proc/${pid}/exe`)).toBe(false);
});

test("without a display the program says why and ends with 101", () => {
  const { status, stderr } = spawnSync(DEFAULT_EXECUTABLE, { env: { HOME: app.folder } });
  expect(String(stderr)).toContain("error while running the application");
  expect(status).toBe(101);
});
