// Opening a project of about 150 MB through the top bar: what it costs the program and its page.

import { readFileSync, statSync } from "node:fs";
import { sampleClip, sampleProject, sampleTrack } from "../../ui/model/samples";
import { projectFileText } from "../../ui/model/project";
import { App } from "../e2e/support/app";
import { waitFor } from "../e2e/support/system";
import { peaksByProcess } from "./support/memory";
import { report } from "./support/report";

/** Text clips with measured letters and a subtitle clip with many cues, as heavy projects have. */
function bigProject(targetBytes: number) {
  const offsets = Array.from({ length: 400 }, (_, i) => Math.round(i * 31.7 * 1000) / 1000);
  const textClip = (i: number) =>
    sampleClip(`text-${i}`, i * 1000, 1000, {
      asset_id: "builtin:text:static-text",
      content: "A line of measured text ".repeat(16),
      layout: { x: 0.1, y: 0.1, w: 0.5, h: 0.1, fontSize: 48, charXOffsetsRef: [offsets] },
    });
  const cue = (i: number) => ({ start_ms: i * 100, end_ms: i * 100 + 90, text: `Cue number ${i}` });
  const sized = (count: number) =>
    sampleProject(
      sampleTrack(
        "text",
        Array.from({ length: count }, (_, i) => textClip(i)),
      ),
      sampleTrack("subtitle", [
        sampleClip("subtitles", 0, count * 1000, {
          asset_id: "builtin:text:static-subtitle",
          subtitle_items: Array.from({ length: count * 10 }, (_, i) => cue(i)),
        }),
      ]),
    );
  const bytesPerClip = projectFileText(sized(10)).length / 10;
  return projectFileText(sized(Math.ceil(targetBytes / bytesPerClip)));
}

/** Opens the project through the top bar; gives what happened and how far each process grew. */
async function open(sizeMb: number) {
  const path = app.writeFile(`${sizeMb}.kivo.json`, bigProject(sizeMb * 1e6));
  const before = peaksByProcess(app.process.pid!);
  await app.click(".top-bar ::-p-text(Open Project)");
  await app.chooseFiles(path);
  const outcome = await waitFor(
    "the project or a refusal",
    () =>
      app.page.evaluate(() => {
        const banner = document.querySelector(".error-banner")?.textContent;
        return banner
          ? `refused: ${banner}`
          : document.querySelector(".track-lane-row") && "opened";
      }),
    600_000,
  );
  // An opened project is listed among the works last.
  const worksIndex = `${app.dataFolder}/works-index.json`;
  if (outcome === "opened") {
    await waitFor(
      "the works entry",
      () => readFileSync(worksIndex, "utf8").includes(path),
      600_000,
    );
  }
  const growthBytes = peaksByProcess(app.process.pid!).map(
    ({ kind, bytes }) => bytes - (before.find((peak) => peak.kind === kind)?.bytes ?? 0),
  );
  const realMb = statSync(path).size / 1e6;
  console.log(`${realMb.toFixed(1)} MB project: ${outcome}`);
  return { outcome, growthMb: Math.max(...growthBytes) / 1e6, sizeMb: realMb };
}

const app = await App.launch();
try {
  // Refused: what opening would cost exhausts a machine long before the file grows this large.
  const huge = await open(150);
  report("150 MB project refused", huge.outcome.includes("at most 50 MB") ? 1 : 0, { atLeast: 1 });
  report("growth of any process while refusing it", huge.growthMb, { atMost: 50, unit: "MB" });
  await app.reload();
  const largest = await open(49);
  report("49 MB project opened", largest.outcome === "opened" ? 1 : 0, { atLeast: 1 });
  report("growth of any process / project size", largest.growthMb / largest.sizeMb, { atMost: 25 });
} finally {
  await app.dispose();
}
