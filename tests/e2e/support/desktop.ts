import type { ChildProcess } from "node:child_process";
import { once } from "node:events";
import { mkdirSync } from "node:fs";
import { dirname } from "node:path";
import type { Readable } from "node:stream";
import { runProgram, startProgram, stopProgram, waitFor } from "./system";

export interface NativeWindow {
  id: string;
  title: string;
}

export const SCREEN = { width: 1920, height: 1080 };

/** An X server with a window manager, shared with nobody. */
export class Desktop {
  private readonly programs: ChildProcess[];
  readonly env: NodeJS.ProcessEnv;

  private constructor(server: ChildProcess, display: string, home: string) {
    this.programs = [server];
    this.env = { PATH: process.env.PATH, LANG: "C.UTF-8", HOME: home, DISPLAY: display };
  }

  static async start(home: string) {
    const screen = `${SCREEN.width}x${SCREEN.height}x24`;
    // -r: a key held a moment too long on a busy machine must not repeat.
    const args = ["-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset", "-r"];
    const server = startProgram("Xvfb", args, { stdio: ["ignore", "ignore", "ignore", "pipe"] });
    let announced = "";
    (server.stdio[3] as Readable).on("data", (chunk) => (announced += chunk));
    await waitFor("the X server", () => announced.endsWith("\n"));

    const desktop = new Desktop(server, `:${announced.trim()}`, home);
    desktop.programs.unshift(startProgram("openbox", [], { env: desktop.env, stdio: "ignore" }));
    await waitFor("the window manager", () => desktop.run("wmctrl", "-m"));
    return desktop;
  }

  async stop() {
    for (const program of this.programs) await stopProgram(program);
  }

  async run(program: string, ...args: (string | number)[]) {
    return (await runProgram(program, args.map(String), this.env)).toString();
  }

  xdotool(...args: (string | number)[]) {
    return this.run("xdotool", ...args);
  }

  /** Oldest first. */
  async windows(): Promise<NativeWindow[]> {
    // wmctrl fails when a window closes while it is looking.
    const [list] = await waitFor("the window list", async () => [await this.run("wmctrl", "-l")]);
    const rows = list!.matchAll(/^(0x\S+) +\S+ +\S+ (.*)$/gm);
    return [...rows].map(([, id, title]) => ({ id: id!, title: title! }));
  }

  /**
   * Whether the program shows a popup, such as a file name's completions: one has the keyboard
   * while it is up, whichever window has the focus.
   */
  async showsPopup(pid: number) {
    let ids: string[];
    try {
      ids = (await this.xdotool("search", "--onlyvisible", "--pid", pid)).trim().split("\n");
    } catch {
      return false; // xdotool fails when it finds none
    }
    for (const id of ids) {
      const info = await this.run("xwininfo", "-id", id).catch(() => "");
      if (info.includes("Override Redirect State: yes")) return true;
    }
    return false;
  }

  async hasWindow({ id }: NativeWindow) {
    return (await this.windows()).some((window) => window.id === id);
  }

  async focus(window: NativeWindow) {
    await waitFor("the keyboard focus", () => this.tryFocus(window));
  }

  /** Whether the window has the keyboard; asks for it if not. */
  async tryFocus({ id }: NativeWindow) {
    if (Number(await this.xdotool("getwindowfocus")) === Number(id)) return true;
    await this.run("wmctrl", "-i", "-a", id);
    return false;
  }

  /** The window's inside, in screen pixels. */
  async bounds({ id }: NativeWindow) {
    const info = await this.run("xwininfo", "-id", id);
    const value = (label: string) => Number(info.match(new RegExp(`${label}: +(-?\\d+)`))?.[1]);
    return {
      x: value("Absolute upper-left X"),
      y: value("Absolute upper-left Y"),
      width: value("Width"),
      height: value("Height"),
    };
  }

  async setClipboard(text: string) {
    // It stays in the background until the selection changes or the X server goes.
    const owner = startProgram("xclip", ["-selection", "clipboard"], {
      env: this.env,
      stdio: ["pipe", "ignore", "ignore"],
    });
    owner.stdin!.end(text);
    await once(owner, "exit");
    const read = () => this.run("xclip", "-selection", "clipboard", "-out");
    await waitFor("the clipboard", async () => (await read()) === text);
  }

  /** What is on the screen in that area, native dialogs included, as a PNG file. */
  async screenshot(path: string, { x, y, width, height } = { x: 0, y: 0, ...SCREEN }) {
    mkdirSync(dirname(path), { recursive: true });
    const grab = ["-f", "x11grab", "-video_size", `${width}x${height}`];
    const input = ["-i", `${this.env.DISPLAY}+${x},${y}`];
    await this.run("ffmpeg", "-v", "error", "-y", ...grab, ...input, "-frames:v", 1, path);
    return path;
  }
}
