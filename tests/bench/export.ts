// Exporting 1080p30 at CRF 23: the time against plain ffmpeg's, and the memory that cuts take.

import type { KivoProject } from "../../ui/model/types";
import { App } from "../e2e/support/app";
import { ffmpeg, makeVideo, probe } from "../e2e/support/media";
import { waitFor } from "../e2e/support/system";
import { peakBytes } from "./support/memory";
import { measureMs, median, report } from "./support/report";

const SOURCE_SECONDS = 130;
const ENCODER_ARGS = [
  "-c:v libx264 -preset medium -crf 23",
  "-colorspace bt709 -color_primaries bt709 -color_trc iec61966-2-1 -color_range tv",
  "-c:a aac -ar 48000",
].flatMap((group) => group.split(" "));

/** A stretch of the source, in seconds. */
type Cut = [from: number, length: number];

const app = await App.launch();
const [sourcePath, outputPath] = [app.path("source.mp4"), app.path("output.mp4")];

async function projectOf(cuts: Cut[]) {
  const project = await app.invoke<KivoProject>("project_new_default");
  project.assets.push({ id: "source", path: sourcePath, added_at_ms: 0, has_audio: true });
  let startMs = 0;
  for (const [from, length] of cuts) {
    project.timeline.tracks[0]!.clips.push({
      id: `clip-${startMs}`,
      asset_id: "source",
      start_ms: startMs,
      duration_ms: length * 1000,
      in_ms: from * 1000,
      layout: { x: 0, y: 0, w: 1, h: 1 },
    });
    startMs += length * 1000;
  }
  return { project, seconds: startMs / 1000 };
}

/** Exports the cuts end to end. */
async function exportCuts(cuts: Cut[]) {
  const { project, seconds } = await projectOf(cuts);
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
  const config = { output_path: outputPath, width: 1920, height: 1080, fps: 30, crf: 23 };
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

const exportSplitAt = (seconds: number) =>
  exportCuts([
    [0, seconds],
    [seconds, 10],
  ]);

try {
  const loop = await makeVideo(app.path("loop.mp4"), { video: "testsrc2=s=1920x1080:r=30" });
  await ffmpeg("-stream_loop", -1, "-i", loop, "-c", "copy", "-t", SOURCE_SECONDS, sourcePath);

  const encodePlainly = () => ffmpeg("-t", 20, "-i", sourcePath, ...ENCODER_ARGS, outputPath);
  const timeRatios = [];
  for (let round = 0; round < 3; round++) {
    const plainMs = await measureMs(encodePlainly, 1);
    timeRatios.push((await exportSplitAt(10)).ms / plainMs);
  }
  report("20 s in two clips: time / plain ffmpeg's", median(timeRatios), { atMost: 2 });

  const early = await exportSplitAt(10);
  const late = await exportSplitAt(120);
  report("peak memory with a cut at 0:10", early.peak / 1e9, { unit: "GB" });
  report("peak memory with a cut at 2:00 / at 0:10", late.peak / early.peak, { atMost: 1.2 });

  const many = await exportCuts(Array.from({ length: 50 }, (_, index) => [index * 2.5, 0.4]));
  report("peak memory with 50 clips of one source", many.peak / 1e9, { atMost: 4, unit: "GB" });
} finally {
  await app.dispose();
}
