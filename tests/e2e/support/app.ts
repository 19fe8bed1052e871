import type { ChildProcess } from "node:child_process";
import { once } from "node:events";
import { closeSync, existsSync, mkdirSync, openSync, readFileSync, writeFileSync } from "node:fs";
import { type AddressInfo, createServer } from "node:net";
import { dirname, join } from "node:path";
import puppeteer, { type Page } from "puppeteer-core";
import { Desktop, type NativeWindow } from "./desktop";
import { Input } from "./input";
import {
  hasEnded,
  makeTempFolder,
  PATIENCE_MS,
  PROJECT_ROOT,
  removeFolder,
  startProgram,
  stopProgram,
  waitFor,
} from "./system";

export const DEFAULT_EXECUTABLE = process.env.KIVO_EXECUTABLE ?? join(PROJECT_ROOT, "build/orvane");

export interface LaunchOptions {
  executable?: string;
  /** Added to the program's otherwise bare environment. */
  env?: NodeJS.ProcessEnv;
  maximized?: boolean;
  /** The folder that the program starts in; its home folder unless given. */
  workingFolder?: string;
  /** A file that the program's output goes to, as when a user keeps a log, in place of pipes. */
  outputFile?: string;
}

async function freePort() {
  const server = createServer().listen(0, "127.0.0.1");
  await once(server, "listening");
  const { port } = server.address() as AddressInfo;
  await once(server.close(), "close");
  return port;
}

/**
 * The built program in a real window, on a desktop and with a home folder of its own.
 *
 *     const app = await App.launch();
 *     await app.click("::-p-text(Import)");
 *     await app.chooseFiles(await makeVideo(app.path("red.mp4")));
 *     await app.screenshot("/tmp/imported.png");
 *     await app.dispose();
 */
export class App extends Input {
  desktop!: Desktop;
  page!: Page;
  window!: NativeWindow;
  process!: ChildProcess;
  /** Everything the program has printed, unless it went to an `outputFile`. */
  output = "";
  /** Exceptions that the page did not catch. */
  readonly pageErrors: string[] = [];

  readonly folder = makeTempFolder();
  readonly dataFolder = join(this.folder, "home/.local/share/kivo-lite");

  static async launch(options: LaunchOptions = {}) {
    const app = new App();
    await app.start(options);
    return app;
  }

  /** A path in the private folder, whose parent exists. */
  path(name: string) {
    const path = join(this.folder, name);
    mkdirSync(dirname(path), { recursive: true });
    return path;
  }

  writeFile(name: string, content: string | Uint8Array, mode = 0o644) {
    writeFileSync(this.path(name), content, { mode });
    return this.path(name);
  }

  /** Starts the program, again if it has ended, with whatever data it left. */
  async start({
    executable = DEFAULT_EXECUTABLE,
    env,
    maximized,
    workingFolder,
    outputFile,
  }: LaunchOptions = {}) {
    if (!existsSync(executable)) throw new Error(`${executable} is missing: run scripts/build`);
    const [home, tmp] = [dirname(this.path("home/_")), dirname(this.path("tmp/_"))];
    this.desktop ??= await Desktop.start(home);
    this.writeFile("bin/xdg-open", `#!/bin/sh\necho "$1" >> "${this.path("opened")}"\n`, 0o755);

    const debugAddress = `127.0.0.1:${await freePort()}`;
    const log = outputFile === undefined ? "pipe" : openSync(outputFile, "a");
    this.process = startProgram(executable, [], {
      cwd: workingFolder ?? home,
      stdio: ["ignore", log, log],
      env: {
        ...this.desktop.env,
        PATH: `${this.path("bin")}:${process.env.PATH}`,
        TMPDIR: tmp,
        XDG_RUNTIME_DIR: this.folder,
        DBUS_SESSION_BUS_ADDRESS: "disabled:",
        QTWEBENGINE_REMOTE_DEBUGGING: debugAddress,
        // The web view would bury the output under its complaints about this bare desktop.
        QTWEBENGINE_CHROMIUM_FLAGS: "--log-level=3",
        ...env,
      },
    });
    if (typeof log === "number") closeSync(log);
    for (const stream of [this.process.stdout, this.process.stderr]) {
      stream?.setEncoding("utf8").on("data", (text) => (this.output += text));
    }

    await this.attach(debugAddress).catch((cause) => {
      throw new Error(`The program did not start:\n${this.output}`, { cause });
    });
    if (maximized) await this.maximize();
  }

  private async attach(debugAddress: string) {
    this.window = await waitFor("the window", async () => (await this.desktop.windows())[0]);
    const browserURL = `http://${debugAddress}`;
    await waitFor("the page's address", async () => {
      const targets = (await (await fetch(`${browserURL}/json`)).json()) as { url: string }[];
      return targets.some(({ url }) => url.endsWith("index.html"));
    });
    const browser = await puppeteer.connect({ browserURL, defaultViewport: null });
    this.page = await waitFor("the page", async () => (await browser.pages())[0]);
    this.page.setDefaultTimeout(PATIENCE_MS);
    this.page.on("pageerror", (error) => this.pageErrors.push(String(error)));
    await this.rendered();
    await this.desktop.focus(this.window);
  }

  private async rendered() {
    const isReady = () => document.readyState === "complete" && !!document.querySelector("#root *");
    await waitFor("the page to render", () => this.page.evaluate(isReady));
  }

  /** A fresh page in the same program: much quicker than a restart. */
  async reload() {
    await this.page.reload();
    await this.rendered();
  }

  /** Closes the window as a user would, and gives the exit code. */
  async close() {
    await this.desktop.run("wmctrl", "-i", "-c", this.window.id);
    return this.exited();
  }

  /** The exit code, or the signal's name, once the program has ended. */
  async exited() {
    await waitFor("the program to end", () => hasEnded(this.process));
    await waitFor("its window to go", async () => !(await this.desktop.hasWindow(this.window)));
    return this.process.exitCode ?? this.process.signalCode;
  }

  async restart(options?: LaunchOptions) {
    await this.close();
    await this.start(options);
  }

  async dispose() {
    if (this.process) await stopProgram(this.process, "SIGKILL");
    await this.desktop?.stop();
    removeFolder(this.folder);
  }

  /** Calls a command through the page's bridge; rejects with an error that holds the core's text. */
  async invoke<Result = unknown>(name: string, args: object = {}) {
    const answer = await this.page.evaluate(
      (name, args) =>
        window.kivo.invoke(name, args).then(
          (result) => ({ result }),
          (error: string) => ({ error }),
        ),
      name,
      args,
    );
    if ("error" in answer) throw new Error(answer.error);
    return answer.result as Result;
  }

  /** The visible text of every match, without waiting; for `expect.poll`. */
  texts(selector: string) {
    return this.page.$$eval(selector, (nodes) =>
      nodes.map((node) => (node as HTMLElement).innerText),
    );
  }

  /** What the program has handed to the desktop's opener so far. */
  opened() {
    const log = this.path("opened");
    return existsSync(log) ? readFileSync(log, "utf8").split("\n").slice(0, -1) : [];
  }

  async maximize() {
    await this.setMaximized("add");
    await this.pageFillsWindow((width) => width >= 1900);
  }

  async resize(width: number, height: number) {
    await this.setMaximized("remove");
    await this.desktop.run("wmctrl", "-i", "-r", this.window.id, "-e", `0,0,0,${width},${height}`);
    await this.pageFillsWindow((w, h) => w === width && h === height);
  }

  private setMaximized(change: "add" | "remove") {
    const state = `${change},maximized_vert,maximized_horz`;
    return this.desktop.run("wmctrl", "-i", "-r", this.window.id, "-b", state);
  }

  private async pageFillsWindow(isWanted: (width: number, height: number) => boolean) {
    await waitFor("the new window size", async () => {
      const { width, height } = await this.desktop.bounds(this.window);
      const inner = await this.page.evaluate(() => [innerWidth, innerHeight]);
      return isWanted(width, height) && inner[0] === width && inner[1] === height;
    });
    await this.painted();
  }

  /** Resolves when what the page holds now has been drawn. */
  async painted() {
    await this.page.evaluate(async () => {
      for (let frame = 0; frame < 3; frame++) await new Promise(requestAnimationFrame);
    });
  }

  /** The window as the user sees it, native dialogs included, as a PNG file. */
  async screenshot(path: string) {
    await this.painted();
    return this.desktop.screenshot(path, await this.desktop.bounds(this.window));
  }

  /** The native dialogs and message boxes that are open now, oldest first. */
  async dialogs() {
    return (await this.desktop.windows()).filter(({ id }) => id !== this.window.id);
  }

  /** Waits for a native dialog and gives it the keyboard. */
  async dialog() {
    const dialog = await waitFor("a native dialog", async () => (await this.dialogs()).at(-1));
    await this.desktop.focus(dialog);
    return dialog;
  }

  /** Answers the open dialog. */
  chooseFiles(...paths: string[]) {
    return this.answerDialog(paths.length === 1 ? paths[0] : `"${paths.join('" "')}"`, "Return");
  }

  /** Answers the save dialog, agreeing to replace a file; without a path, takes its suggestion. */
  saveAs(path?: string) {
    return this.answerDialog(path, "Return", path !== undefined && existsSync(path));
  }

  /** Presses OK in a message box. */
  acceptDialog() {
    return this.answerDialog(undefined, "Return");
  }

  cancelDialog() {
    return this.answerDialog(undefined, "Escape");
  }

  private async answerDialog(text: string | undefined, key: string, completed = false) {
    const dialog = await this.dialog();
    const others = new Set((await this.dialogs()).map(({ id }) => id));
    if (text !== undefined) {
      // Pasted, because typing anything but ASCII needs a racy change of the key map.
      await this.desktop.setClipboard(text);
      await this.desktop.xdotool("key", "ctrl+a", "ctrl+v");
    }
    if (completed) {
      // The name of a file that exists brings up its completion once its folder has been read,
      // which may be after the key; it then takes the keyboard, even from the replace question.
      // Escape only closes it.
      const pid = this.process.pid!;
      await waitFor("the file name's completion", () => this.desktop.showsPopup(pid));
      await this.desktop.xdotool("key", "Escape");
      await waitFor("the completion to close", async () => !(await this.desktop.showsPopup(pid)));
    }
    await this.desktop.xdotool("key", key);
    await waitFor(`the dialog "${dialog.title}" to close`, async () => {
      const open = await this.dialogs();
      if (!open.some(({ id }) => id === dialog.id)) return true;
      const replaceQuestion = open.find(({ id }) => !others.has(id));
      if (!replaceQuestion) return false;
      // Once, and only when it has the keyboard: a second press would go into the file name.
      if (!(await this.desktop.tryFocus(replaceQuestion))) return false;
      others.add(replaceQuestion.id);
      await this.desktop.xdotool("key", "alt+y");
    });
    // The answer may bring up a message box at any moment, which then keeps the keyboard.
    await waitFor(
      "the keyboard focus",
      async () => (await this.dialogs()).length > 0 || this.desktop.tryFocus(this.window),
    );
  }
}
