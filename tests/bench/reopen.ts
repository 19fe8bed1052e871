// Reopening a saved edit of camera-sized footage from the works list, against one small clip: how
// soon the timeline shows its clips, how soon every clip is filled in, and what a thumbnail weighs.

import { linkSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { projectFileText } from "../../ui/model/project";
import { sampleClip, sampleProject, sampleTrack } from "../../ui/model/samples";
import { App } from "../e2e/support/app";
import { showTab } from "../e2e/support/assets";
import { ffmpeg, makeVideo } from "../e2e/support/media";
import { runProgram, waitFor } from "../e2e/support/system";
import { median, report } from "./support/report";

const CLIP_MS = 3000;

/** Lists a project of these files, one clip each on the main track, among the works. */
async function saveWork(name: string, paths: string[]) {
  const project = {
    ...sampleProject(
      sampleTrack(
        "video",
        paths.map((path, index) =>
          sampleClip(`c${index}`, index * CLIP_MS, CLIP_MS, { asset_id: path }),
        ),
      ),
    ),
    project_id: `proj-${name}`,
    name,
    assets: paths.map((path) => ({ id: path, path, added_at_ms: 1, duration_ms: CLIP_MS })),
  };
  const projectJson = projectFileText(project);
  const projectPath = app.writeFile(`${name}.kivo.json`, projectJson);
  await app.invoke("works_upsert_from_project", { projectJson, projectPath });
}

interface Times {
  /** From the press of Edit to the second frame drawn with the clips on the timeline. */
  clipsMs: number;
  /** To the first frame in which every clip has its thumbnail and none is loading. */
  filledMs: number;
  /** To the first frame in which the preview shows a picture, not black. */
  pictureMs: number;
}

/** Presses Edit on a work in a fresh page and times what the page draws after it. */
async function reopen(name: string, clipCount: number): Promise<Times> {
  await app.reload();
  await showTab(app, "Works");
  await app.page.evaluate((clipCount) => {
    const times: Partial<Times> & { pressMs?: number } = {};
    Object.assign(window, { reopenTimes: times });
    addEventListener("click", (event) => (times.pressMs ??= event.timeStamp), { capture: true });
    let framesWithClips = 0;
    const probe = document.createElement("canvas").getContext("2d", { willReadFrequently: true })!;
    const showsPicture = () => {
      const canvas = document.querySelector<HTMLCanvasElement>("canvas.preview-video");
      if (!canvas || canvas.width === 0) return false;
      // Through a copy: reading the canvas itself would change how the web view draws it.
      probe.drawImage(canvas, canvas.width / 2, canvas.height / 2, 1, 1, 0, 0, 1, 1);
      const [red, green, blue] = probe.getImageData(0, 0, 1, 1).data;
      return red! + green! + blue! > 60;
    };
    const frame = (nowMs: number) => {
      if (times.pressMs !== undefined && document.querySelector(".clip-block")) {
        if (++framesWithClips === 2) times.clipsMs = nowMs - times.pressMs;
        const thumbnails = document.querySelectorAll(".clip-thumbnail").length;
        if (thumbnails === clipCount && !document.querySelector(".clip-loading")) {
          times.filledMs ??= nowMs - times.pressMs;
        }
        if (times.pictureMs === undefined && showsPicture())
          times.pictureMs = nowMs - times.pressMs;
        if (times.filledMs !== undefined && times.pictureMs !== undefined) return;
      }
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }, clipCount);
  await app.click(
    `::-p-xpath(//*[contains(@class, "work-row")][.//*[@title="${name}"]]//button[text()="Edit"])`,
  );
  return waitFor(
    `${name} filled in`,
    () =>
      app.page.evaluate(() => {
        const { reopenTimes } = window as unknown as { reopenTimes: Partial<Times> };
        const { filledMs, pictureMs } = reopenTimes;
        return filledMs === undefined || pictureMs === undefined
          ? undefined
          : (reopenTimes as Times);
      }),
    300_000,
  );
}

const app = await App.launch({ maximized: true });
try {
  // Grain keeps the pictures from packing as small as a test pattern does.
  const footage = app.path("footage/4k.mp4");
  await ffmpeg(
    ...["-f", "lavfi", "-i", "testsrc2=s=3840x2160:r=30,noise=alls=12:allf=t"],
    ...["-pix_fmt", "yuv420p", "-preset", "ultrafast", "-crf", 30, "-t", CLIP_MS / 1000, footage],
  );
  // Each path is a file of its own to the program.
  const clips = Array.from({ length: 12 }, (_, index) => {
    const path = app.path(`footage/clip${index}.mp4`);
    linkSync(footage, path);
    return path;
  });
  await saveWork("Footage", clips);
  await saveWork("Small", [await makeVideo(app.path("small.mp4"), { seconds: CLIP_MS / 1000 })]);
  // A picture of 4K footage takes longer to decode and draw than a small one, however it opens.
  const single = app.path("footage/single.mp4");
  linkSync(footage, single);
  await saveWork("Single", [single]);

  const first = await reopen("Footage", clips.length);
  const again: Times[] = [];
  const small: Times[] = [];
  const alone: Times[] = [];
  // Taken in turn, so that whatever else the machine does weighs on all alike.
  for (let run = 0; run < 7; run++) {
    again.push(await reopen("Footage", clips.length));
    small.push(await reopen("Small", 1));
    alone.push(await reopen("Single", 1));
  }
  const runs = (times: Times[]) => times.map(({ clipsMs }) => Math.round(clipsMs)).join(", ");
  console.log(`to the clips, each run (ms): 4K ${runs(again)}; small ${runs(small)}`);
  const footageClipsMs = median(again.map(({ clipsMs }) => clipsMs));
  const smallClipsMs = median(small.map(({ clipsMs }) => clipsMs));

  report("12 clips of 4K footage: to its clips on the timeline", footageClipsMs, { unit: "ms" });
  report("one small clip: to its clip on the timeline", smallClipsMs, { unit: "ms" });
  report("12 clips of 4K / one small clip, to the clips", footageClipsMs / smallClipsMs, {
    atMost: 2,
  });
  report("12 clips of 4K: every clip filled in, first open", first.filledMs, { unit: "ms" });
  const againMs = median(again.map(({ filledMs }) => filledMs));
  report("12 clips of 4K: every clip filled in, thumbnails kept", againMs, { unit: "ms" });
  report("filled in with thumbnails kept / first open", againMs / first.filledMs, { atMost: 1 });
  const footagePictureMs = median(again.map(({ pictureMs }) => pictureMs));
  const smallPictureMs = median(small.map(({ pictureMs }) => pictureMs));
  report("12 clips of 4K: to a picture in the preview", footagePictureMs, { unit: "ms" });
  report("one small clip: to a picture in the preview", smallPictureMs, { unit: "ms" });
  const alonePictureMs = median(alone.map(({ pictureMs }) => pictureMs));
  report("one clip of the same footage: to a picture", alonePictureMs, { unit: "ms" });
  report("12 clips of 4K / one small clip, to a picture", footagePictureMs / smallPictureMs);
  report("12 clips of 4K / one of them, to a picture", footagePictureMs / alonePictureMs, {
    atMost: 2,
  });

  const folder = join(app.dataFolder, "thumbnails");
  const kept = readdirSync(folder).map((name) => join(folder, name));
  const [largest] = kept.sort((left, right) => statSync(right).size - statSync(left).size);
  const args = ["-v", "error", "-of", "csv=p=0", "-show_entries", "stream=width,pix_fmt", largest!];
  const [width, format] = String(await runProgram("ffprobe", args))
    .trim()
    .split(",");
  console.log(`the largest thumbnail is ${width} px wide, ${format}`);
  report("thumbnails kept for 14 files", kept.length, { atMost: 14 });
  report("largest thumbnail: width", Number(width), { atMost: 266, unit: "px" });
  report("largest thumbnail: size", statSync(largest!).size / 1000, { atMost: 120, unit: "KB" });
  const fullSize = app.path("full-size.png");
  await ffmpeg("-ss", 1, "-i", footage, "-frames:v", 1, fullSize);
  report("a frame of the footage at its own size, for comparison", statSync(fullSize).size / 1000, {
    unit: "KB",
  });
} finally {
  await app.dispose();
}
