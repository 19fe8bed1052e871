import { linkSync, readdirSync, rmSync, statSync, utimesSync } from "node:fs";
import { join } from "node:path";
import { expect, test } from "vitest";
import { sampleClip, sampleTrack } from "../../ui/model/samples";
import { showTab } from "./support/assets";
import { holdAnswers, openProject } from "./support/editor";
import { sharedApp } from "./support/fixture";
import { makeAudio, makeVideo } from "./support/media";
import { projectOfFiles } from "./support/preview";
import { runProgram } from "./support/system";

const app = sharedApp({ maximized: true });
const thumbnailFolder = () => join(app.dataFolder, "thumbnails");
const CLIP_COUNT = 8;

/** Camera-sized footage: one picture, under a name of its own for each clip. */
async function footage() {
  const first = await makeVideo(app.path("footage/clip0.mp4"), {
    video: "testsrc2=s=3840x2160:r=30",
    seconds: 1.5,
  });
  return [
    first,
    ...Array.from({ length: CLIP_COUNT - 1 }, (_, index) => {
      const path = app.path(`footage/clip${index + 1}.mp4`);
      linkSync(first, path);
      return path;
    }),
  ];
}

/** Notes every moment at which a clip of the main track showed as anything but a video. */
const watchMainTrack = () =>
  app.page.evaluate(() => {
    const seen: string[] = [];
    Object.assign(window, { kindsSeen: seen });
    const look = () => {
      for (const block of document.querySelectorAll('[data-track-kind="video"] .clip-block')) {
        const kind = (block as HTMLElement).dataset.kind ?? "none";
        const name = block.querySelector(".clip-file-name")?.textContent ?? "";
        if (kind !== "video" || name === "Audio") seen.push(`${kind} ${name}`);
      }
    };
    new MutationObserver(look).observe(document.body, {
      subtree: true,
      childList: true,
      attributes: true,
    });
  });

const kindsSeen = () =>
  app.page.evaluate(() => (window as unknown as { kindsSeen: string[] }).kindsSeen);

/** The file of each kept thumbnail, with its width, pixel format and identity. */
async function keptThumbnails() {
  return Promise.all(
    readdirSync(thumbnailFolder()).map(async (name) => {
      const path = join(thumbnailFolder(), name);
      const args = ["-v", "error", "-of", "csv=p=0", "-show_entries", "stream=width,pix_fmt", path];
      const [width, format] = String(await runProgram("ffprobe", args))
        .trim()
        .split(",");
      return { name, width: Number(width), format, inode: statSync(path).ino };
    }),
  );
}

/** Presses Edit on the work in a fresh page, the core's facts held back until `release`. */
async function editWork({ holding = false } = {}) {
  await app.reload();
  await showTab(app, "Works");
  await watchMainTrack();
  const release = holding ? await holdAnswers(app, "probe_media") : () => Promise.resolve();
  await app.click(".work-actions ::-p-text(Edit)");
  return release;
}

const allFilledIn = async () =>
  (await app.page.$$(".clip-thumbnail")).length === CLIP_COUNT &&
  (await app.page.$$(".clip-loading, .asset-preview-status.loading")).length === 0;

test("a saved edit of camera footage shows its clips at once, then fills in from small kept thumbnails", async () => {
  const videos = await footage();
  const music = await makeAudio(app.path("footage/music.wav"));
  const project = projectOfFiles(
    sampleTrack(
      "video",
      videos.map((path, index) => sampleClip(`v${index}`, index * 1500, 1500, { asset_id: path })),
    ),
    sampleTrack("music", [sampleClip("m", 0, 2000, { asset_id: music })]),
  );
  await openProject(app, project);
  await expect.poll(allFilledIn).toBe(true);

  // Opened again from the works list while the core keeps its facts back: every clip is there,
  // of its kind, and says that it is loading; so do the cards.
  const release = await editWork({ holding: true });
  await app.page.waitForSelector(".work-status-badge");
  await expect.poll(() => app.texts(".clip-block .clip-loading")).toHaveLength(CLIP_COUNT + 1);
  expect(await app.texts('[data-track-kind="music"] .clip-file-name')).toEqual(["music.wav"]);
  await showTab(app, "Assets");
  expect(await app.texts(".asset-card .asset-preview-status")).toEqual(
    Array(CLIP_COUNT + 1).fill("Loading…"),
  );
  expect(await app.texts(".asset-type-badge")).toEqual([
    ...Array(CLIP_COUNT).fill("Video"),
    "Audio",
  ]);
  for (let step = 0; step < 4; step++) await app.click('[title="Zoom in"]');
  await app.screenshot("/tmp/kivo-reopening-loading.png");
  await release();
  await expect.poll(allFilledIn).toBe(true);
  expect(await kindsSeen()).toEqual([]);
  await app.screenshot("/tmp/kivo-reopening-filled.png");

  // One small 8-bit picture for each file, at least as wide as a card shows it.
  const shownPx = await app.page.$eval(
    ".asset-card .asset-thumb",
    (picture) => picture.getBoundingClientRect().width * devicePixelRatio,
  );
  const kept = await keptThumbnails();
  expect(kept).toHaveLength(CLIP_COUNT);
  for (const { width, format } of kept) {
    expect(format).toBe("rgb24");
    expect(width).toBeGreaterThanOrEqual(shownPx);
    expect(width).toBeLessThanOrEqual(266);
  }

  // The next open reuses them, and a new version of a file replaces its thumbnail.
  rmSync(videos[0]!);
  await makeVideo(videos[0]!, { video: "testsrc2=s=640x360:r=30", seconds: 1.5 });
  await editWork();
  await expect.poll(allFilledIn).toBe(true);
  expect(await kindsSeen()).toEqual([]);
  const reopened = await keptThumbnails();
  expect(reopened).toHaveLength(CLIP_COUNT);
  const replaced = kept.filter((before) => !reopened.some((after) => after.inode === before.inode));
  expect(replaced).toHaveLength(1);

  // What nothing has asked for in a month goes at the next start.
  const [unused, ...used] = reopened;
  const longAgo = new Date(Date.now() - 40 * 24 * 3600 * 1000);
  utimesSync(join(thumbnailFolder(), unused!.name), longAgo, longAgo);
  await app.restart();
  await expect
    .poll(() => readdirSync(thumbnailFolder()).sort())
    .toEqual(used.map(({ name }) => name).sort());
});
