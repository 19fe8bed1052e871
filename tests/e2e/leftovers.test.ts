import { existsSync, mkdirSync, readdirSync, statSync, utimesSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { expect, test } from "vitest";
import { centredLayout } from "../../ui/model/layout";
import { sampleClip, sampleTrack } from "../../ui/model/samples";
import { runProgram, waitFor } from "./support/system";
import { openProject } from "./support/editor";
import { sharedApp } from "./support/fixture";
import { Inspector } from "./support/inspector";
import { makeVideo } from "./support/media";
import { Preview, projectOfFiles } from "./support/preview";

const app = sharedApp();
const inspector = new Inspector(app);
const preview = new Preview(app);
const userTemp = () => app.path(`tmp/kivo-lite-${process.getuid!()}`);

/** Writes a file as a killed run leaves it, changed `minutesAgo`. */
function leave(path: string, minutesAgo = 0) {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, "half");
  const then = (Date.now() - minutesAgo * 60_000) / 1000;
  utimesSync(path, then, then);
  return path;
}

const namesIn = (folder: string) => (existsSync(folder) ? readdirSync(folder) : []);
const runFolders = () => namesIn(userTemp()).filter((name) => /^run-\d+-[0-9a-f]+$/.test(name));

/** Kills the program as soon as `isUnderWay` holds, and gives what held then. */
async function killWhen<T>(isUnderWay: () => T | undefined) {
  const found = await waitFor("the work to be under way", isUnderWay);
  app.process.kill("SIGKILL");
  await app.exited();
  return found;
}

test("what killed runs left is gone after a restart, however young, and nothing else", async () => {
  const DAY_MINUTES = 24 * 60;
  const gone = [
    leave(join(app.dataFolder, "Projects/.kivo-4242-1f3a.tmp")),
    leave(join(app.dataFolder, "reversed/.clip_reversed_17.partial.mp4")),
    leave(join(userTemp(), ".clip_reversed_17.partial/3.mp4")),
    // As earlier versions left them in the temporary folder.
    leave(join(userTemp(), "clip_17.png"), 2 * DAY_MINUTES),
    leave(join(userTemp(), "filter_script_17.txt"), 2 * DAY_MINUTES),
  ];
  const kept = [
    leave(join(app.dataFolder, "reversed/clip_reversed_16.mp4"), 5),
    leave(join(app.dataFolder, "Projects/notes.tmp"), 5),
    leave(join(userTemp(), "clip_18.png"), 5),
  ];

  await app.restart();
  await expect.poll(() => gone.filter((path) => existsSync(path))).toEqual([]);
  expect(existsSync(dirname(gone[2]!))).toBe(false);
  expect(kept.filter((path) => existsSync(path))).toEqual(kept);
});

test("a Save As killed in mid-write into a folder that no work lists leaves nothing", async () => {
  const clips = Array.from({ length: 400 }, (_, i) =>
    sampleClip(`text-${i}`, i * 1000, 1000, {
      asset_id: "builtin:text:static-text",
      content: "A line of text ".repeat(1000),
    }),
  );
  await openProject(app, projectOfFiles(sampleTrack("text", clips)));
  // From here on a write beyond 4 MB kills the program, as a power cut or the task manager would.
  await runProgram("prlimit", ["--pid", String(app.process.pid), "--fsize=4000000", "--core=0"]);
  const elsewhere = app.path("elsewhere/_");
  await app.click(".top-bar ::-p-text(Save As)");
  await app.saveAs(join(dirname(elsewhere), "big.kivo.json"));
  expect(await app.exited()).toBe("SIGXFSZ");
  const [draft] = namesIn(dirname(elsewhere));
  expect(draft).toMatch(/^\.kivo-\d+-[0-9a-f]+\.tmp$/);
  expect(statSync(join(dirname(elsewhere), draft!)).size).toBeGreaterThan(1e6);

  await app.start();
  await expect.poll(() => namesIn(dirname(elsewhere))).toEqual([]);
});

test("a run's filmstrip and export script, and a reversal killed a moment ago, go at the next start, and its thumbnails stay", async () => {
  const video = await makeVideo(app.path("long.mp4"), {
    video: "testsrc2=s=320x180:r=30",
    seconds: 120,
  });
  const clip = sampleClip("clip", 0, 120_000, { asset_id: video, layout: centredLayout(1, 1) });
  await preview.open(projectOfFiles(sampleTrack("video", [clip])));
  await app.page.waitForSelector(".clip-thumbnail");
  await app.invoke("ffmpeg_extract_filmstrip_frames", { inputPath: video, frameCount: 2 });
  await app.click(".top-bar ::-p-text(Export Video)");
  await app.click(".export-modal .primary");
  await app.saveAs(app.path("exported.mp4"));
  const killedRun = await killWhen(() => {
    const [run] = runFolders();
    const names = run ? namesIn(join(userTemp(), run)) : [];
    return names.some((name) => /^filter_script_\d+\.txt$/.test(name)) && { run, names };
  });
  expect(killedRun.names).toContainEqual(expect.stringMatching(/^long_filmstrip_\d+$/));
  const thumbnails = join(app.dataFolder, "thumbnails");
  const [thumbnail] = namesIn(thumbnails);

  await app.start();
  await expect.poll(() => runFolders()).not.toContain(killedRun.run);
  expect(namesIn(userTemp())).not.toContain(`${killedRun.run}.claim`);
  expect(namesIn(thumbnails)).toEqual([thumbnail]);

  // Short on the timeline, so that the whole clip is in sight; the reversal takes the whole video.
  await app.resize(1280, 960);
  await preview.open(projectOfFiles(sampleTrack("video", [{ ...clip, duration_ms: 3000 }])));
  await inspector.select("clip");
  await inspector.press("Reverse Video");
  const videos = join(app.dataFolder, "reversed");
  const [draft] = await killWhen(() => {
    const drafts = namesIn(videos).filter((name) => name.endsWith(".partial.mp4"));
    return drafts.length > 0 && drafts;
  });
  const killedAt = Date.now();

  await app.start();
  await expect.poll(() => namesIn(videos)).not.toContain(draft);
  expect(Date.now() - killedAt).toBeLessThan(60_000);
});
