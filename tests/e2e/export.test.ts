import { execFileSync } from "node:child_process";
import {
  existsSync,
  readdirSync,
  readFileSync,
  rmSync,
  statSync,
  truncateSync,
  utimesSync,
} from "node:fs";
import { basename, dirname } from "node:path";
import { beforeEach, expect, onTestFinished, test } from "vitest";
import { centredLayout } from "../../ui/model/layout";
import { sampleClip, sampleProject, sampleTrack } from "../../ui/model/samples";
import { dropCard, importMedia, importSubtitle, showTab } from "./support/assets";
import { openProject } from "./support/editor";
import { sharedApp } from "./support/fixture";
import {
  colorDistance,
  decodeFrame,
  decodeSamples,
  loudness,
  makeAudio,
  makeImage,
  makeVideo,
  probe,
  type Rgb,
} from "./support/media";
import { expectLastMessage, recordMessages } from "./support/messages";
import { childProcesses, stopProgram, waitFor } from "./support/system";
import { Timeline } from "./support/timeline";

const RED: Rgb = [255, 0, 0];
const GREEN: Rgb = [0, 255, 0];
const BLUE: Rgb = [0, 0, 255];
const WHITE: Rgb = [255, 255, 255];

const app = sharedApp();
const timeline = new Timeline(app);

beforeEach(async () => {
  await app.reload();
  await recordMessages(app);
});

const openDialog = () => app.click(".top-bar ::-p-text(Export Video)");

async function startExport(path: string) {
  await app.click(".export-modal .primary");
  await app.saveAs(path);
}

async function acknowledge(message: string | RegExp) {
  await app.dialog();
  await expectLastMessage(app, message);
  await app.acceptDialog();
}

/** A project that shows one picture for that long. */
async function openStill(durationMs: number) {
  const path = await makeImage(app.path("still.png"));
  const clip = sampleClip("still", 0, durationMs, { layout: centredLayout(1, 1) });
  const assets = [{ id: clip.asset_id, path, added_at_ms: 1, has_audio: false }];
  await openProject(app, { ...sampleProject(sampleTrack("video", [clip])), assets });
  return path;
}

/** An earlier export that the next one replaces: small, and unlike any that the tests make. */
const lastExport = (path: string) =>
  makeVideo(path, { video: "color=blue:s=64x48", audio: null, seconds: 1 });

/** Starts exporting an hour over an earlier export in the folder, which gets no other file. */
async function startLongExport(folder: string) {
  await openStill(3_600_000);
  const output = await lastExport(app.path(`${folder}/film.mp4`));
  const before = readFileSync(output);
  await openDialog();
  await app.page.select('[name="resolution"]', "480p");
  await startExport(output);
  await waitForProgress();
  return () => expectUntouched(output, before);
}

function expectUntouched(output: string, before: Buffer) {
  expect(readFileSync(output).equals(before)).toBe(true);
  expect(readdirSync(dirname(output))).toEqual([basename(output)]);
}

/** The program's ffmpeg while it exports; never another program's. */
const exportingFfmpeg = () =>
  childProcesses(app.process.pid!).find(({ commandLine }) =>
    commandLine.includes("-filter_complex_script"),
  )?.pid;

/** A folder of its own file system, as small as that, gone after the test. Needs root. */
function mountSmallFolder(name: string, options: string) {
  const folder = dirname(app.path(`${name}/_`));
  execFileSync("mount", ["-t", "tmpfs", "-o", options, "tmpfs", folder]);
  onTestFinished(() => void execFileSync("umount", ["-l", folder]));
  return folder;
}

/** Until the dialog shows a share and a time past the first frame. */
const waitForProgress = () =>
  app.page.waitForFunction(() => {
    const width = document.querySelector<HTMLElement>(".export-progress-fill")?.style.width;
    const note = document.querySelector<HTMLElement>(".export-note")?.innerText ?? "";
    return parseFloat(width ?? "") > 0 && /\d/.test(note) && !note.includes("00:00:00.00");
  });

/** Whether a horizontal band of the frame, given in fractions of its height, has white in it. */
function hasWhite(frame: Awaited<ReturnType<typeof decodeFrame>>, top: number, bottom: number) {
  for (let y = top * frame.height; y < bottom * frame.height; y++) {
    for (let x = 0; x < frame.width; x++) {
      if (colorDistance(frame.pixel(x, y), WHITE) < 90) return true;
    }
  }
  return false;
}

test("the MP4 holds what was arranged with the pointer", { timeout: 300_000 }, async () => {
  await app.resize(1000, 800);
  await app.click(".top-bar ::-p-text(New Project)");
  await app.page.waitForSelector(".track-lane-row");
  await timeline.enlarge(400);
  await importMedia(
    app,
    await makeVideo(app.path("red.mp4"), { video: "color=red:s=320x180:r=30" }),
    await makeImage(app.path("blue.png"), "color=blue:s=320x180"),
    await makeVideo(app.path("green.mp4"), { video: "color=lime:s=320x180", audio: null }),
    await makeAudio(app.path("tone.wav"), { seconds: 1 }),
  );

  const drop = async (name: string, ...place: Parameters<Timeline["at"]>) =>
    dropCard(app, name, await timeline.at(...place));
  await drop("red.mp4", "video", 100);
  await drop("blue.png", "video", 6000);
  await drop("green.mp4", "pip", 1000);
  await drop("tone.wav", "music", 4000);
  await showTab(app, "Text");
  await drop("Static Subtitle", "text", 2000);
  await importSubtitle(app, app.writeFile("cue.srt", "00:00:00,000 --> 00:00:01,000\nHELLO"));
  await app.page.waitForSelector("[data-subtitle-index]");

  await openDialog();
  await app.page.select('[name="resolution"]', "480p");
  await app.page.select('[name="frameRate"]', "24");
  expect(await app.texts(".export-note")).toContain("Actual export size: 854 x 480");
  const output = app.path("out/my film.mp4");
  await startExport(output);
  await acknowledge("Export completed.");
  expect(await app.page.$(".export-modal")).toBeNull();

  expect(await probe(output)).toMatchObject({
    width: 854,
    height: 480,
    seconds: expect.closeTo(5, 0),
  });
  const moments: [seconds: number, edge: Rgb, inset: Rgb, text: boolean, cue: boolean][] = [
    [0.5, RED, RED, false, true],
    [1.5, RED, GREEN, false, false],
    [2.5, BLUE, GREEN, true, false],
    [4.5, BLUE, BLUE, true, false],
  ];
  for (const [seconds, edge, inset, text, cue] of moments) {
    const frame = await decodeFrame(output, seconds);
    const when = `at ${seconds} s`;
    expect(colorDistance(frame.pixel(20, 20), edge), when).toBeLessThan(40);
    expect(colorDistance(frame.pixel(427, 140), inset), when).toBeLessThan(40);
    expect([hasWhite(frame, 0.4, 0.6), hasWhite(frame, 0.8, 1)], when).toEqual([text, cue]);
  }
  const samples = await decodeSamples(output);
  const audible = [0.5, 2.5, 3.3, 4.3].map((from) => loudness(samples, from, from + 0.5) > 0.01);
  expect(audible).toEqual([true, false, false, true]);

  await openDialog();
  expect(await app.texts(".export-modal option:checked")).toEqual([
    "480p",
    "24 fps",
    "Medium (CRF 23)",
  ]);
});

test("a running export shows its progress, and cancelling returns to the settings", async () => {
  await openStill(3_600_000);
  await openDialog();
  await app.click(".export-modal .primary");
  await app.cancelDialog();
  await app.page.select('[name="resolution"]', "480p");

  await startExport(app.path("long.mp4"));
  await waitForProgress();
  expect(await app.texts(".export-note")).toEqual([
    expect.stringMatching(/^Elapsed: (?!00:00:00\.00)[\d:.]{11} \(\d+%\)$/),
  ]);
  await app.click(".export-modal ::-p-text(Cancel)");
  await acknowledge("Export cancelled.");
  await app.click(".export-modal ::-p-text(Close)");
  await app.page.waitForSelector(".export-modal", { hidden: true });
});

/** What the dialog's note has said, with when, from the next export on. */
async function recordNotes() {
  return app.page.evaluateHandle(() => {
    const notes: { atMs: number; stage: string; text: string }[] = [];
    new MutationObserver(() => {
      const note = document.querySelector<HTMLElement>(".export-note[data-stage]");
      if (note && note.innerText !== notes.at(-1)?.text) {
        notes.push({ atMs: performance.now(), stage: note.dataset.stage!, text: note.innerText });
      }
    }).observe(document.body, { subtree: true, childList: true, characterData: true });
    return notes;
  });
}

test("the dialog says what it does before the first percentage and after the last", async () => {
  // A full-size moving picture gives the encoder work, and it takes its last frames a while.
  const path = await makeVideo(app.path("busy.mp4"), {
    video: "testsrc2=s=1920x1080:r=30",
    seconds: 6,
  });
  const clip = sampleClip("busy", 0, 6000, { layout: centredLayout(1, 1) });
  const assets = [{ id: clip.asset_id, path, added_at_ms: 1, has_audio: true }];
  await openProject(app, { ...sampleProject(sampleTrack("video", [clip])), assets });
  const notes = await recordNotes();
  await openDialog();
  await startExport(app.path("busy-out.mp4"));
  await acknowledge("Export completed.");

  const said = await notes.jsonValue();
  const encoding = said.filter(({ stage }) => stage === "encoding");
  expect(said.map(({ stage }) => stage)).toEqual([
    "preparing",
    ...encoding.map(() => "encoding"),
    "finishing",
  ]);
  expect([said[0]!.text, said.at(-1)!.text]).toEqual(["Preparing…", "Finishing the file…"]);

  // The share rises in steps as the frames are encoded, and never goes back.
  const percents = encoding.map(({ text }) => Number(/\((\d+)%\)$/.exec(text)![1]));
  expect(percents).toEqual([...percents].sort((left, right) => left - right));
  expect(new Set(percents).size).toBeGreaterThanOrEqual(3);
});

const endings: [how: string, end: () => Promise<unknown>, message: string | RegExp][] = [
  ["cancelled", () => app.click(".export-modal ::-p-text(Cancel)"), "Export cancelled."],
  [
    "killed",
    async () => process.kill(await waitFor("ffmpeg", exportingFfmpeg), "SIGKILL"),
    "Export failed: FFmpeg exited with code: signal: 9",
  ],
];
test.for(endings)(
  "an export that is %s leaves the file that it would replace as it was, and nothing beside it",
  async ([, end, message]) => {
    const expectKept = await startLongExport("kept");
    await end();
    await acknowledge(message);
    expectKept();
  },
);

test("a program killed while it exports leaves the file that it would replace", async () => {
  await startLongExport("killed");
  const ffmpeg = await waitFor("ffmpeg", exportingFfmpeg);
  await stopProgram(app.process, "SIGKILL");
  await waitFor("ffmpeg to end", () => !existsSync(`/proc/${ffmpeg}`));
  const [draft] = readdirSync(app.path("killed")).filter((name) => name !== "film.mp4");
  expect(draft).toMatch(/^\.kivo-\d+-[\da-f]+\.tmp\.mp4$/);
  expect((await probe(app.path("killed/film.mp4"))).width).toBe(64);

  // Once nothing has written to it for a while, the next export into the folder clears it away.
  const then = (Date.now() - 5 * 60_000) / 1000;
  utimesSync(app.path(`killed/${draft}`), then, then);
  await app.start();
  await recordMessages(app);
  await openStill(500);
  await openDialog();
  await startExport(app.path("killed/film.mp4"));
  await acknowledge("Export completed.");
  expect(readdirSync(app.path("killed"))).toEqual(["film.mp4"]);
  expect((await probe(app.path("killed/film.mp4"))).width).toBe(1920);
});

test.skipIf(process.getuid?.() !== 0)(
  "an export that fills the disk says so and leaves the file that it would replace",
  async () => {
    const still = await makeImage(
      app.path("noise.png"),
      "nullsrc=s=1920x1080,geq=random(1)*255:128:128",
    );
    const clip = sampleClip("still", 0, 3_600_000, { layout: centredLayout(1, 1) });
    const assets = [{ id: clip.asset_id, path: still, added_at_ms: 1, has_audio: false }];
    await openProject(app, { ...sampleProject(sampleTrack("video", [clip])), assets });
    const small = mountSmallFolder("small", "size=1m");
    const output = await lastExport(`${small}/film.mp4`);
    const before = readFileSync(output);

    await openDialog();
    await startExport(output);
    await acknowledge(
      `Export failed: FFmpeg exited with code: 1 (Error closing file ${output}: No space left on device)`,
    );
    expectUntouched(output, before);
  },
);

test.skipIf(process.getuid?.() !== 0)(
  "an export into a folder that cannot take it is refused before ffmpeg starts, saying why",
  async () => {
    await openStill(500);
    const readOnly = mountSmallFolder("read-only", "ro,size=64k");
    const cases = [
      [`${readOnly}/film.mp4`, "Read-only file system (os error 30)"],
      [`${app.folder}/missing/film.mp4`, "No such file or directory (os error 2)"],
    ];
    await openDialog();
    for (const [target, reason] of cases) {
      await startExport(target!);
      await acknowledge(`Export failed: Cannot write ${target}: ${reason}`);
    }
    expect(await app.page.$(".export-settings")).not.toBeNull();
  },
);

test("a page that comes in during an export shows its progress, and its Cancel stops it", async () => {
  const expectKept = await startLongExport("reloaded");

  await app.reload();
  await recordMessages(app);
  await app.page.waitForSelector(".export-modal .export-progress");
  const [reached] = await app.texts(".export-note");
  expect(reached).toMatch(/^Elapsed: (?!00:00:00\.00)[\d:.]{11} \(\d+%\)$/);
  await expect.poll(() => app.texts(".export-note")).not.toEqual([reached]);
  await app.click(".export-modal ::-p-text(Cancel)");
  await acknowledge("Export cancelled.");
  // No project came with the new page, so there are no settings to return to.
  await app.page.waitForSelector(".export-modal", { hidden: true });
  expectKept();

  await openStill(500);
  await openDialog();
  await startExport(app.path("reloaded/film.mp4"));
  await acknowledge("Export completed.");
});

test("a failed export says why, and the next one succeeds", async () => {
  const still = await openStill(500);
  const output = app.path("failed.mp4");
  await openDialog();

  rmSync(still);
  await startExport(output);
  await acknowledge(`Export failed: Source file does not exist: ${still}`);

  app.writeFile("still.png", "no picture");
  await startExport(output);
  await acknowledge(
    "Export failed: FFmpeg exited with code: 1 (Error while decoding stream #0:0: Invalid data found when processing input)",
  );

  await makeImage(still);
  await startExport(output);
  await acknowledge("Export completed.");
  expect(await probe(output)).toMatchObject({ width: 1920, height: 1080 });
});

test("a source cut short while it is exported fails the export, names it, and keeps the old file", async () => {
  const source = await makeVideo(app.path("cut/source.mp4"), {
    video: "testsrc2=s=1920x1080:r=30",
    seconds: 30,
  });
  const clip = sampleClip("source", 0, 25_000, { layout: centredLayout(1, 1) });
  const assets = [{ id: clip.asset_id, path: source, added_at_ms: 1, has_audio: true }];
  await openProject(app, { ...sampleProject(sampleTrack("video", [clip])), assets });
  const output = await lastExport(app.path("cut/film.mp4"));
  const before = readFileSync(output);
  await openDialog();
  await startExport(output);
  await waitForProgress();
  truncateSync(source, Math.round(statSync(source).size * 0.3));
  await acknowledge(`Export failed: Source file changed during the export: ${source}`);
  expect(readFileSync(output).equals(before)).toBe(true);
  expect(readdirSync(app.path("cut")).sort()).toEqual(["film.mp4", "source.mp4"]);
});

test("a file's own streams decide its sound, whatever the project claims", async () => {
  const silent = await makeVideo(app.path("silent.mp4"), { audio: null, seconds: 1 });
  const claims = [
    { id: "claims", path: silent, added_at_ms: 1, has_audio: true },
    { id: "says-nothing", path: silent, added_at_ms: 1 },
  ];
  const clips = [
    sampleClip("claims", 0, 500, { asset_id: "claims", layout: centredLayout(1, 1) }),
    sampleClip("says-nothing", 500, 500, { asset_id: "says-nothing", layout: centredLayout(1, 1) }),
  ];
  await openProject(app, { ...sampleProject(sampleTrack("video", clips)), assets: claims });
  const output = app.path("silent-export.mp4");
  await openDialog();
  await startExport(output);
  await acknowledge("Export completed.");
  expect(await probe(output)).toMatchObject({ width: 1920, hasAudio: false });
  for (const seconds of [0.25, 0.75]) {
    const frame = await decodeFrame(output, seconds);
    expect(colorDistance(frame.pixel(960, 540), [0, 0, 0])).toBeGreaterThan(60);
  }
});

test("a sound file on a picture track is refused, naming it", async () => {
  const song = await makeAudio(app.path("song.wav"), { seconds: 1 });
  const sound = sampleClip("song", 0, 1000, { asset_id: "song", layout: centredLayout(1, 1) });
  const assets = [{ id: "song", path: song, added_at_ms: 1, has_audio: true }];
  await openProject(app, { ...sampleProject(sampleTrack("video", [sound])), assets });
  await openDialog();
  await startExport(app.path("sound-export.mp4"));
  await acknowledge(
    `Export failed: Cannot show ${song} on a picture track: the file has no picture`,
  );
});

test("settings and a text that ffmpeg could not export are named before it starts", async () => {
  const path = await makeImage(app.path("still.png"));
  const still = sampleClip("still", 0, 500, { layout: centredLayout(1, 1) });
  const title = sampleClip("title", 0, 500, {
    asset_id: "builtin:text:static-subtitle",
    content: "Opening\ncredits",
    layout: { ...centredLayout(0.5, 0.2), backgroundColor: "#zz" },
  });
  const assets = [{ id: still.asset_id, path, added_at_ms: 1, has_audio: false }];
  const tracks = [sampleTrack("video", [still]), sampleTrack("text", [title])];
  await openProject(app, { ...sampleProject(...tracks), fps: -5, assets });
  const output = app.path("named.mp4");
  await openDialog();

  await startExport(output);
  await acknowledge(
    "Export failed: Export frame rate is too low: -5; it needs at least 1 frame a second",
  );
  await app.page.select('[name="frameRate"]', "30");
  await startExport(output);
  await app.dialog();
  await expectLastMessage(
    app,
    'Export failed: The text "Opening" at 0 s has a background colour that is not a colour: "#zz". Choose the colour again.',
  );
  await app.acceptDialog();
  expect(existsSync(output)).toBe(false);
});
