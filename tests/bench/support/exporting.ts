// Exporting a project end to end, and running plain ffmpeg on the same edit, each with its time and
// the peak memory of its processes.

import type { KivoProject } from "../../../ui/model/types";
import type { App } from "../../e2e/support/app";
import { probe } from "../../e2e/support/media";
import { startProgram, waitFor } from "../../e2e/support/system";
import { peakBytes } from "./memory";
import { measureMs } from "./report";

export const FPS = 30;
export const ENCODER_ARGS = [
  "-c:v libx264 -preset medium -crf 23",
  "-colorspace bt709 -color_primaries bt709 -color_trc iec61966-2-1 -color_range tv",
  "-c:a aac -ar 48000",
].flatMap((group) => group.split(" "));

export interface Cost {
  ms: number;
  peak: number;
}

/** Polls the peak memory of a process and its children until `done` settles. */
async function peakWhile(pid: number, done: Promise<unknown>) {
  let peak = 0;
  let settled = false;
  void done.finally(() => (settled = true)).catch(() => undefined);
  while (!settled) {
    peak = Math.max(peak, peakBytes(pid));
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  await done;
  return peak;
}

/** Exports at 1080p; the peak is that of the program and its ffmpeg. */
export async function exportProject(
  app: App,
  project: KivoProject,
  seconds: number,
  outputPath: string,
): Promise<Cost> {
  const endings = await app.page.evaluateHandle(async () => {
    const payloads: unknown[] = [];
    for (const event of ["export-finished", "export-error"]) {
      await window.kivo.listen(event, ({ payload }) => payloads.push(payload));
    }
    return payloads;
  });

  let peak = 0;
  const hasEnded = async () => {
    peak = Math.max(peak, peakBytes(app.process.pid!));
    return (await endings.jsonValue()).length > 0;
  };
  const config = { output_path: outputPath, width: 1920, height: 1080, fps: FPS, crf: 23 };
  const ms = await measureMs(async () => {
    await app.invoke("export_video", { project, config });
    await waitFor("the export", hasEnded, 3_600_000);
  }, 1);

  const [error] = await endings.jsonValue();
  if (error) throw new Error(`${JSON.stringify(error)}\n${app.output.slice(-2000)}`);
  const exported = (await probe(outputPath)).seconds;
  if (Math.abs(exported - seconds) > 0.1) throw new Error(`Exported ${exported} of ${seconds} s`);
  return { ms, peak };
}

/** Runs a reference program to its end: its time and the peak memory of its process tree. */
export async function runReference(program: string, args: (string | number)[]): Promise<Cost> {
  const startMs = performance.now();
  const child = startProgram(program, args.map(String), { stdio: ["ignore", "ignore", "pipe"] });
  let errors = "";
  child.stderr!.on("data", (chunk: Buffer) => (errors = (errors + String(chunk)).slice(-4000)));
  const ended = new Promise<void>((resolve, reject) => {
    child.on("exit", (code) =>
      code === 0 ? resolve() : reject(new Error(`${program}: ${errors}`)),
    );
  });
  const peak = await peakWhile(child.pid!, ended);
  return { ms: performance.now() - startMs, peak };
}
