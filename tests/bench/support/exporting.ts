// Exporting a project end to end, and running plain ffmpeg on the same edit, each with its time and
// the peak memory of its processes.

import type { KivoProject } from "../../../ui/model/types";
import type { App } from "../../e2e/support/app";
import { probe } from "../../e2e/support/media";
import { startProgram, waitFor } from "../../e2e/support/system";
import { waitedChildrenSeconds, watchTree } from "./memory";
import { measureMs, report } from "./report";

export const FPS = 30;
export const ENCODER_ARGS = [
  "-c:v libx264 -preset medium -crf 23",
  "-colorspace bt709 -color_primaries bt709 -color_trc iec61966-2-1 -color_range tv",
  "-c:a aac -ar 48000",
].flatMap((group) => group.split(" "));

/** Wall time, processor time and the largest memory of the program's whole process tree. */
export interface Cost {
  ms: number;
  cpuSeconds: number;
  peak: number;
}

/** Exports, at 1080p unless told; the cost is that of the program, its web engine and ffmpeg. */
export async function exportProject(
  app: App,
  project: KivoProject,
  seconds: number,
  outputPath: string,
  { width, height } = { width: 1920, height: 1080 },
): Promise<Cost> {
  const endings = await app.page.evaluateHandle(async () => {
    const payloads: unknown[] = [];
    for (const event of ["export-finished", "export-error"]) {
      await window.kivo.listen(event, ({ payload }) => payloads.push(payload));
    }
    return payloads;
  });

  const hasEnded = async () => (await endings.jsonValue()).length > 0;
  const config = { output_path: outputPath, width, height, fps: FPS, crf: 23 };
  const watch = watchTree(app.process.pid!);
  const ms = await measureMs(async () => {
    await app.invoke("export_video", { project, config });
    await waitFor("the export", hasEnded, 3_600_000);
  }, 1);
  const { peak, cpuSeconds } = watch.stop();

  const [error] = await endings.jsonValue();
  if (error) throw new Error(`${JSON.stringify(error)}\n${app.output.slice(-2000)}`);
  const exported = (await probe(outputPath)).seconds;
  if (Math.abs(exported - seconds) > 0.1) throw new Error(`Exported ${exported} of ${seconds} s`);
  return { ms, cpuSeconds, peak };
}

/** Runs a reference program to its end, measured as `exportProject` measures the program. */
export async function runReference(program: string, args: (string | number)[]): Promise<Cost> {
  const startMs = performance.now();
  const waitedSeconds = waitedChildrenSeconds();
  const child = startProgram(program, args.map(String), { stdio: ["ignore", "ignore", "pipe"] });
  let errors = "";
  child.stderr!.on("data", (chunk: Buffer) => (errors = (errors + String(chunk)).slice(-4000)));
  const ended = new Promise<void>((resolve, reject) => {
    child.on("exit", (code) =>
      code === 0 ? resolve() : reject(new Error(`${program}: ${errors}`)),
    );
  });
  const watch = watchTree(child.pid!);
  const failure = await ended.then(
    () => undefined,
    (error: unknown) => error,
  );
  const { peak } = watch.stop();
  if (failure) throw failure;
  // A child's processor time counts for this process once it has waited for it.
  const cpuSeconds = waitedChildrenSeconds() - waitedSeconds;
  return { ms: performance.now() - startMs, cpuSeconds, peak };
}

/** How one cost compares with another. */
export const ratioOf = (ours: Cost, yardstick: Cost) => ({
  cpu: ours.cpuSeconds / yardstick.cpuSeconds,
  wall: ours.ms / yardstick.ms,
  memory: ours.peak / yardstick.peak,
});

/** Reports how one cost compares with another: processor time, wall time beside it, and memory. */
export function reportRatios(
  name: string,
  ratio: ReturnType<typeof ratioOf>,
  limits: { time?: number; memory?: number } = {},
) {
  report(`${name}: processor time`, ratio.cpu, { atMost: limits.time });
  report(`${name}: wall time`, ratio.wall);
  report(`${name}: memory`, ratio.memory, { atMost: limits.memory });
}
