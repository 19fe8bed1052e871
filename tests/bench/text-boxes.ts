// What a text costs whose box is far larger than the canvas: only what the canvas shows of it is
// drawn, so four boxes six canvases large should cost about what four ordinary ones do.

import type { ClipLayout, KivoProject } from "../../ui/model/types";
import { App } from "../e2e/support/app";
import { exportProject } from "./support/exporting";
import { report } from "./support/report";

const SECONDS = 5;
const app = await App.launch();
const outputPath = app.path("output.mp4");

/** Four titles over the whole export, each in this layout. */
async function exportTexts(layout: ClipLayout) {
  const project = await app.invoke<KivoProject>("project_new_default");
  const track = project.timeline.tracks.find((each) => each.kind === "text")!;
  for (let i = 0; i < 4; i++) {
    track.clips.push({
      id: `title-${i}`,
      asset_id: "builtin:text:static-subtitle",
      start_ms: 0,
      duration_ms: SECONDS * 1000,
      in_ms: 0,
      content: `Title ${i + 1}`,
      layout: { ...layout, backgroundColor: "#2040a0", backgroundColorOpacity: 20 },
    });
  }
  return exportProject(app, project, SECONDS, outputPath);
}

try {
  const centred = (size: number): ClipLayout => ({
    x: 0.5 - size / 2,
    y: 0.5 - size / 2,
    w: size,
    h: size,
  });
  const ordinary = await exportTexts(centred(0.4));
  const large = await exportTexts(centred(6));
  const larger = await exportTexts(centred(8));
  const hanging = await exportTexts({ x: 0.6, y: -2, w: 3, h: 3, rotation: 0.4 });
  report("4 boxes 6 canvases large: peak memory / 4 ordinary", large.peak / ordinary.peak, {
    atMost: 1.3,
  });
  report("4 boxes 8 canvases large: peak memory / 4 ordinary", larger.peak / ordinary.peak, {
    atMost: 1.3,
  });
  report("4 turned boxes hanging off: peak memory / 4 ordinary", hanging.peak / ordinary.peak, {
    atMost: 1.3,
  });
  report("4 boxes 6 canvases large: time / 4 ordinary", large.ms / ordinary.ms);
  const huge = await exportTexts({ ...centred(0.4), fontSize: 100_000 });
  report("4 ordinary boxes, font size 100000: peak memory / 4 ordinary", huge.peak / ordinary.peak);
} finally {
  await app.dispose();
}
