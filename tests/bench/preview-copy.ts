// Making the preview copy of one minute of 1080p HEVC, against ffmpeg converting it alone.

import { App } from "../e2e/support/app";
import { ffmpeg, probe } from "../e2e/support/media";
import { waitFor } from "../e2e/support/system";
import { report } from "./support/report";

const SECONDS = 60;

const app = await App.launch();
try {
  const loop = app.path("loop.mov");
  await ffmpeg(
    ...["-f", "lavfi", "-i", "testsrc2=s=1920x1080:r=30", "-f", "lavfi", "-i", "sine=440"],
    ...["-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error"],
    ...["-tag:v", "hvc1", "-pix_fmt", "yuv420p", "-c:a", "aac", "-t", 2, loop],
  );
  const inputPath = app.path("minute.mov");
  await ffmpeg("-stream_loop", -1, "-i", loop, "-c", "copy", "-t", SECONDS, inputPath);

  // The same encoders and settings, without the copy's probe, progress and bookkeeping.
  const plainStart = performance.now();
  await ffmpeg(
    ...["-i", inputPath, "-map", "0:v:0", "-map", "0:a:0", "-vf", "format=yuv420p"],
    ...["-c:v", "libx264", "-preset", "veryfast", "-crf", 18],
    ...["-force_key_frames", "expr:gte(t,n_forced*0.5)", "-c:a", "aac", "-b:a", "192k"],
    app.path("plain.mp4"),
  );
  const plainMs = performance.now() - plainStart;

  // Not awaited in the page, where a slow machine would run into the protocol's time limit.
  const copyStart = performance.now();
  const making = await app.page.evaluateHandle((inputPath) => {
    const making: { path?: string; error?: unknown } = {};
    window.kivo.invoke<string>("ffmpeg_make_preview_copy", { inputPath }).then(
      (path) => (making.path = path),
      (error: unknown) => (making.error = error),
    );
    return making;
  }, inputPath);
  const hasAnswered = async () => {
    const answer = await making.jsonValue();
    return (answer.path ?? answer.error) !== undefined && answer;
  };
  const { path, error } = await waitFor("the preview copy", hasAnswered, 3_600_000);
  const copyMs = performance.now() - copyStart;
  if (!path) throw new Error(`${String(error)}\n${app.output}`);

  report("preview copy of 1 min of 1080p HEVC", copyMs / 1000, { unit: "s" });
  report("plain ffmpeg, the same conversion", plainMs / 1000, { unit: "s" });
  report("preview copy / plain ffmpeg", copyMs / plainMs, { atMost: 1.2 });
  const lengthRatio = (await probe(path)).seconds / (await probe(inputPath)).seconds;
  report("copy length / original length", lengthRatio, { atLeast: 0.99, atMost: 1.01 });
} finally {
  await app.dispose();
}
