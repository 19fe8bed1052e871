// Exporting 1080p30 at CRF 23: the time and memory that cuts and captions take, against plain
// ffmpeg doing the same work.

import { DEFAULT_VIDEO_ADJUSTMENTS } from "../../ui/model/constants";
import type { KivoClip, KivoProject } from "../../ui/model/types";
import { App } from "../e2e/support/app";
import { ffmpeg, makeVideo } from "../e2e/support/media";
import { waitFor } from "../e2e/support/system";
import {
  ENCODER_ARGS,
  FPS,
  exportProject,
  ratioOf,
  reportRatios,
  runReference,
} from "./support/exporting";
import { median, report } from "./support/report";

const SOURCE_SECONDS = 600;

/** A stretch of the source, in seconds. */
type Cut = [from: number, length: number];
/** A caption's place on the timeline, in seconds. */
type Caption = [start: number, length: number];

const app = await App.launch();
const [sourcePath, outputPath] = [app.path("source.mp4"), app.path("output.mp4")];

async function projectOf(cuts: Cut[], captions: Caption[] = [], look: Partial<KivoClip> = {}) {
  const project = await app.invoke<KivoProject>("project_new_default");
  project.assets.push({ id: "source", path: sourcePath, added_at_ms: 0, has_audio: true });
  const track = (kind: string) => project.timeline.tracks.find((each) => each.kind === kind)!;
  let startMs = 0;
  for (const [from, length] of cuts) {
    track("video").clips.push({
      id: `clip-${startMs}`,
      asset_id: "source",
      start_ms: startMs,
      duration_ms: Math.round(length * 1000),
      in_ms: Math.round(from * 1000),
      layout: { x: 0, y: 0, w: 1, h: 1 },
      ...look,
    });
    startMs += Math.round(length * 1000);
  }
  captions.forEach(([start, length], index) => {
    const clip: KivoClip = {
      id: `caption-${index}`,
      asset_id: "builtin:text:static-subtitle",
      start_ms: Math.round(start * 1000),
      duration_ms: Math.round(length * 1000),
      in_ms: 0,
      content: `Caption ${index + 1}`,
    };
    track("text").clips.push(clip);
  });
  return { project, seconds: startMs / 1000 };
}

/** Exports end to end; the peak is that of the program and its ffmpeg. */
async function exportCuts(cuts: Cut[], captions: Caption[] = [], look: Partial<KivoClip> = {}) {
  const { project, seconds } = await projectOf(cuts, captions, look);
  return exportProject(app, project, seconds, outputPath);
}

/**
 * A realistic edit: three 1080p sources with sound cut one after the other, a fourth in a picture
 * in picture, and a title. Gives the longest stretch without news of the export's progress (from
 * the command, through each "export-progress", to the closing event) as a share of its time.
 */
async function longestSilence(seconds: number) {
  const sources: string[] = [];
  for (const [index, pattern] of [
    "testsrc2",
    "mandelbrot",
    "smptehdbars",
    "rgbtestsrc",
  ].entries()) {
    const path = app.path(`edit-source-${index}.mp4`);
    await ffmpeg(
      ...["-f", "lavfi", "-i", `${pattern}=s=1920x1080:r=30`, "-f", "lavfi"],
      ...["-i", `sine=${300 + index * 100}`, "-t", seconds, "-c:v", "libx264"],
      ...["-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac", path],
    );
    sources.push(path);
  }
  const project = await app.invoke<KivoProject>("project_new_default");
  sources.forEach((path, index) =>
    project.assets.push({ id: `edit-${index}`, path, added_at_ms: 0, has_audio: true }),
  );
  const track = (kind: string) => project.timeline.tracks.find((each) => each.kind === kind)!;
  const partMs = Math.round((seconds * 1000) / 3);
  for (let index = 0; index < 3; index++) {
    track("video").clips.push({
      ...{ id: `cut-${index}`, asset_id: `edit-${index}`, start_ms: index * partMs },
      ...{ duration_ms: partMs, in_ms: 1000, layout: { x: 0, y: 0, w: 1, h: 1 } },
    });
  }
  track("pip").clips.push({
    ...{ id: "inset", asset_id: "edit-3", start_ms: 2000, duration_ms: seconds * 1000 - 4000 },
    ...{ in_ms: 0, layout: { x: 0.6, y: 0.6, w: 0.35, h: 0.35 } },
  });
  track("text").clips.push({
    ...{ id: "title", asset_id: "builtin:text:static-subtitle", start_ms: 0, duration_ms: 5000 },
    ...{ in_ms: 0, content: "A Title" },
  });

  const news = await app.page.evaluateHandle(async () => {
    const times: { atMs: number; event: string }[] = [];
    for (const event of ["export-progress", "export-finished", "export-error"]) {
      await window.kivo.listen(event, () => times.push({ atMs: performance.now(), event }));
    }
    return times;
  });
  const config = { output_path: outputPath, width: 1920, height: 1080, fps: FPS, crf: 23 };
  const startMs = await app.page.evaluate(() => performance.now());
  await app.invoke("export_video", { project, config });
  const hasEnded = async () =>
    (await news.jsonValue()).some(({ event }) => event !== "export-progress");
  await waitFor("the export", hasEnded, 600_000);
  const times = [startMs, ...(await news.jsonValue()).map(({ atMs }) => atMs)];
  const gaps = times.slice(1).map((atMs, index) => atMs - times[index]!);
  return Math.max(...gaps) / (times.at(-1)! - startMs);
}

/** Plain ffmpeg's one-input way of joining cuts. */
function plainTrimConcat(cuts: Cut[]) {
  const n = cuts.length;
  const copies = (type: string) => Array.from({ length: n }, (_, i) => `[${type}${i}]`).join("");
  const statements = [`[0:v]split=${n}${copies("s")}`, `[0:a]asplit=${n}${copies("t")}`];
  cuts.forEach(([from, length], i) => {
    const window = `start=${from.toFixed(3)}:end=${(from + length).toFixed(3)}`;
    statements.push(`[s${i}]trim=${window},setpts=PTS-STARTPTS[v${i}]`);
    statements.push(`[t${i}]atrim=${window},asetpts=PTS-STARTPTS[a${i}]`);
  });
  const pairs = cuts.map((_, i) => `[v${i}][a${i}]`).join("");
  statements.push(`${pairs}concat=n=${n}:v=1:a=1[v][a]`);
  const script = app.writeFile("plain-graph.txt", statements.join(";"));
  return runReference("ffmpeg", [
    ...["-v", "error", "-nostdin", "-y", "-i", sourcePath, "-filter_complex_script", script],
    ...["-map", "[v]", "-map", "[a]", ...ENCODER_ARGS, outputPath],
  ]);
}

const twoClips: Cut[] = [
  [0, 10],
  [10, 10],
];
const spread = (count: number, length: number): Cut[] =>
  Array.from({ length: count }, (_, i) => [(i * SOURCE_SECONDS) / count, length]);

try {
  const loop = await makeVideo(app.path("loop.mp4"), { video: "testsrc2=s=1920x1080:r=30" });
  // Encoded afresh, with sound of its own: copies of the loop would leave a gap at each seam.
  await ffmpeg(
    ...["-stream_loop", -1, "-i", loop, "-f", "lavfi", "-i", "sine=440", "-map", "0:v"],
    ...["-map", "1:a", "-t", SOURCE_SECONDS, "-c:v", "libx264", "-preset", "ultrafast"],
    ...["-g", 15, "-c:a", "aac", sourcePath],
  );

  const encodePlainly = () =>
    runReference("ffmpeg", [
      "-v",
      "error",
      "-nostdin",
      "-y",
      "-t",
      20,
      "-i",
      sourcePath,
      ...ENCODER_ARGS,
      outputPath,
    ]);
  report("40 s edit of 4 sources: longest silence / export time", await longestSilence(40));

  const cpuRatios = [];
  const wallRatios = [];
  let two = { ms: 0, cpuSeconds: 0, peak: 0 };
  for (let round = 0; round < 3; round++) {
    const plain = await encodePlainly();
    two = await exportCuts(twoClips);
    cpuRatios.push(two.cpuSeconds / plain.cpuSeconds);
    wallRatios.push(two.ms / plain.ms);
  }
  report("20 s in two clips: processor time / plain ffmpeg's", median(cpuRatios), { atMost: 1.2 });
  report("20 s in two clips: wall time / plain ffmpeg's", median(wallRatios), { atMost: 1.2 });

  const many = await exportCuts(spread(400, 0.25));
  report("memory of the two-clip export", two.peak / 1e9, { unit: "GB" });
  report("memory of 400 clips of one source", many.peak / 1e9, { unit: "GB" });
  report("400 clips: memory / two clips'", many.peak / two.peak, { atMost: 1.3 });

  // Off the route of plain cuts: a look given to every clip, as when one is copied to all.
  const look: Partial<KivoClip> = {
    speed: 2,
    layout: { x: 0.1, y: 0.1, w: 0.6, h: 0.6, rotation: 0.2 },
    video_adjustments: { ...DEFAULT_VIDEO_ADJUSTMENTS, brightness: 120 },
  };
  const twoLooks = await exportCuts(twoClips, [], look);
  const manyLooks = await exportCuts(spread(400, 0.25), [], look);
  report("400 clips with a look: memory / two clips'", manyLooks.peak / twoLooks.peak, {
    atMost: 1.3,
  });

  const cuts200 = spread(200, 0.4);
  const plain200 = await plainTrimConcat(cuts200);
  const export200 = await exportCuts(cuts200);
  reportRatios("200 clips / plain ffmpeg's trim and concat", ratioOf(export200, plain200), {
    time: 1.5,
  });

  const minute: Cut[] = [[0, 60]];
  const captions = Array.from({ length: 50 }, (_, i): Caption => [i * 1.2, 1]);
  const plainMinute = await exportCuts(minute);
  const captioned = await exportCuts(minute, captions);
  reportRatios("60 s with 50 captions / without them", ratioOf(captioned, plainMinute), {
    time: 1.3,
  });
} finally {
  await app.dispose();
}
