import { readFileSync } from "node:fs";
import { describe, expect, test } from "vitest";
import { sharedApp } from "./support/fixture";
import { makeVideo } from "./support/media";

const app = sharedApp();

describe("commands and events", () => {
  test("a project's text reaches its file and comes back unchanged", async () => {
    const path = app.path("new folder/旅行.kivo.json");
    const projectJson = `\uFEFF{ "name": "旅行 🎬\u0000\\n" }${" ".repeat(300_000)}`;
    expect(await app.invoke("project_save_as", { path, projectJson })).toBeNull();
    expect(readFileSync(path, "utf8") === projectJson).toBe(true);
    expect((await app.invoke("project_open", { path })) === projectJson).toBe(true);
  });

  test("a refused call rejects with the bare error text and the program goes on", async () => {
    const errors = await app.page.evaluate(() =>
      Promise.all(
        [
          window.kivo.invoke("nothing"),
          window.kivo.invoke("project_open", { path: 7 }),
          window.kivo.invoke("project_open", { path: 7.5 }),
          window.kivo.invoke("project_open", { path: "/nowhere" }),
        ].map((call) => call.catch((error: unknown) => error)),
      ),
    );
    expect(errors).toEqual([
      "command `nothing` not found",
      expect.stringContaining("invalid type: integer `7`, expected a string"),
      expect.stringContaining("invalid type: floating point `7.5`, expected a string"),
      "No such file or directory (os error 2)",
    ]);
    expect(await app.invoke("project_new_default")).toMatchObject({ version: 1, fps: 30 });
  });

  test("a worker's events arrive before its answer, until the listener is removed", async () => {
    const inputPath = await makeVideo(app.path("short.mp4"), { seconds: 0.2 });
    const heard = await app.page.evaluate(async (inputPath) => {
      const heard: unknown[] = [];
      const stop = await window.kivo.listen("reverse-completed", (event) => heard.push(event));
      heard.push(await window.kivo.invoke("ffmpeg_reverse_video", { inputPath }));
      stop();
      await window.kivo.invoke("ffmpeg_reverse_video", { inputPath });
      return heard as [{ payload: string }, { path: string }];
    }, inputPath);
    expect(heard).toHaveLength(2);
    expect(heard[0].payload).toBe(heard[1].path);
  });
});

describe("native dialogs", () => {
  const filters = [{ name: "Project", extensions: ["kivo.json"] }];
  const askToOpen = (multiple: boolean) =>
    app.page.evaluate((multiple) => window.kivo.openDialog({ multiple }), multiple);
  const askToSave = (defaultPath?: string) =>
    app.page.evaluate((options) => window.kivo.saveDialog(options), { filters, defaultPath });

  test("the open dialog answers the chosen files, or null when cancelled", async () => {
    const files = [app.writeFile("one/片 #1.txt", ""), app.writeFile("one/b.txt", "")];
    const several = askToOpen(true);
    await app.chooseFiles(...files);
    expect(await several).toEqual(files);

    const one = askToOpen(false);
    await app.chooseFiles(files[0]!);
    expect(await one).toEqual([files[0]]);

    const cancelled = askToOpen(false);
    await app.cancelDialog();
    expect(await cancelled).toBeNull();
  });

  test("the save dialog suggests the default path and completes the extension", async () => {
    const suggested = app.path("saved/Trip-1.kivo.json");
    const existing = app.writeFile("saved/old.kivo.json", "");
    for (const [typed, answer] of [
      [undefined, suggested],
      ["plain", app.path("saved/plain.kivo.json")],
      ["v1.2", app.path("saved/v1.2.kivo.json")],
      [existing, existing],
    ]) {
      const asked = askToSave(suggested);
      await app.saveAs(typed);
      expect(await asked).toBe(answer);
    }
  });

  test("a completed name never replaces a file unasked", async () => {
    app.writeFile("saved/v2.0.kivo.json", "");
    const asked = askToSave();
    await app.saveAs(app.path("saved/v2.0"));
    await app.cancelDialog();
    expect(await asked).toBeNull();
  });

  test("alert returns at once and commands go on while its box is open", async () => {
    await app.page.evaluate(() => alert("Hello"));
    expect((await app.dialog()).title).toBe("Orvane");
    await app.invoke("project_new_default");
    await app.acceptDialog();
  });
});

test("only web, mail and telephone addresses are handed to the desktop", async () => {
  const open = (url: string) =>
    app.page.evaluate((url) => window.kivo.openUrl(url).then(() => "opened", String), url);
  for (const url of ["file:///etc/passwd", "/bin/sh", "--help", "javascript:1"]) {
    expect(await open(url)).toBe(`Not allowed to open url ${url}`);
  }
  const urls = ["http://a.test/?q=$(x)&r=1", "https://a.test/", "mailto:a@a.test", "tel:1"];
  for (const url of urls) expect(await open(url)).toBe("opened");
  await app.page.evaluate(() => {
    const link = document.body.appendChild(document.createElement("a"));
    Object.assign(link, { href: "https://link.test/", target: "_blank" }).click();
  });
  await expect.poll(() => app.opened().sort()).toEqual([...urls, "https://link.test/"].sort());
});
