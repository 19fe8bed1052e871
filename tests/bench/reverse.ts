// Reversing two minutes of 1080p30, whose decoded frames come to 11 GB.

import { App } from "../e2e/support/app";
import { ffmpeg, makeVideo, probe } from "../e2e/support/media";
import { waitFor } from "../e2e/support/system";
import { treeBytes } from "./support/memory";
import { report } from "./support/report";

const SECONDS = 120;

const app = await App.launch();
try {
  const loop = await makeVideo(app.path("loop.mp4"), { video: "testsrc2=s=1920x1080:r=30" });
  const inputPath = app.path("long.mp4");
  await ffmpeg("-stream_loop", -1, "-i", loop, "-c", "copy", "-t", SECONDS, inputPath);

  // Not awaited in the page, where a slow machine would run into the protocol's time limit.
  const reversal = await app.page.evaluateHandle((inputPath) => {
    const reversal: { path?: string; error?: unknown } = {};
    window.kivo.invoke("ffmpeg_reverse_video", { inputPath }).then(
      (result) => Object.assign(reversal, result),
      (error: unknown) => (reversal.error = error),
    );
    return reversal;
  }, inputPath);

  let peak = 0;
  const hasAnswered = async () => {
    peak = Math.max(peak, treeBytes(app.process.pid!));
    const answer = await reversal.jsonValue();
    return (answer.path ?? answer.error) !== undefined && answer;
  };
  const { path, error } = await waitFor("the reversal", hasAnswered, 3_600_000);
  if (!path) throw new Error(`${String(error)}\n${app.output}`);

  report("peak memory of the program", peak / 1e9, { atLeast: 0.1, atMost: 2, unit: "GB" });
  const lengthRatio = (await probe(path)).seconds / (await probe(inputPath)).seconds;
  report("reversed length / original length", lengthRatio, { atLeast: 0.99, atMost: 1.01 });
} finally {
  await app.dispose();
}
