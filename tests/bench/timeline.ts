import { sampleClip, sampleProject, sampleTrack } from "../../ui/model/samples";
import { App } from "../e2e/support/app";
import { openProject } from "../e2e/support/editor";
import type { Point } from "../e2e/support/input";
import { makeImage, makeVideo } from "../e2e/support/media";
import { Timeline } from "../e2e/support/timeline";
import { median, report } from "./support/report";

const SWEEP_PX = 400;
const SWEEP_MS = 1500;
const ROUNDS = 3;

interface Scene {
  name: string;
  mediumPath: string;
  clipMs: (clipsPerTrack: number) => number;
  zoomOutSteps: number;
}

const app = await App.launch({ maximized: true });
const timeline = new Timeline(app);

/** Frames per second while the pressed pointer sweeps right and back as fast as it is taken. */
async function frameRate(from: Point, signOfGesture: string) {
  await app.page.mouse.move(from.x, from.y);
  await app.page.mouse.down();
  let sweeping = true;
  const counting = app.page.evaluate(async (durationMs) => {
    const startMs = performance.now();
    let frames = 0;
    for (; performance.now() - startMs < durationMs; frames++) {
      await new Promise(requestAnimationFrame);
    }
    return (frames * 1000) / (performance.now() - startMs);
  }, SWEEP_MS);
  void counting.finally(() => (sweeping = false));
  for (let step = 0; sweeping; step++) {
    const along = (1 - Math.cos(step / 15)) / 2;
    await app.page.mouse.move(from.x + along * SWEEP_PX, from.y);
  }
  await app.page.waitForSelector(signOfGesture);
  await app.page.mouse.up();
  return counting;
}

/** Half of the clips lie on the main track and half over them. */
async function measure(scene: Scene, clipCount: number) {
  const length = clipCount / 2;
  const clipMs = scene.clipMs(length);
  const track = (kind: "video" | "pip", size: number) => {
    const layout = { x: 0, y: 0, w: size, h: size };
    const clip = (i: number) => sampleClip(`${kind}-${i}`, i * clipMs, clipMs, { layout });
    return sampleTrack(
      kind,
      Array.from({ length }, (_, i) => clip(i)),
    );
  };
  const assets = [{ id: "video", path: scene.mediumPath, added_at_ms: 1 }];
  await app.reload();
  await openProject(app, { ...sampleProject(track("video", 1), track("pip", 0.5)), assets });
  await app.page.waitForSelector("img.clip-thumbnail");
  for (let step = 0; step < scene.zoomOutSteps; step++) await app.click('[aria-label="Zoom out"]');

  const middleOfThirdClip = await timeline.at("video", 2.5 * clipMs);
  await app.click(await timeline.at("ruler", 100 / (await timeline.pixelsPerMs())));
  const scrubbing = await frameRate(await app.pointOf(".playhead-handle"), ".scissor-tooltip");
  await app.click(await timeline.at("ruler", 300 / (await timeline.pixelsPerMs())));
  return { scrubbing, dragging: await frameRate(middleOfThirdClip, ".ghost-preview") };
}

try {
  const scenes: Scene[] = [
    {
      name: "default zoom",
      mediumPath: await makeVideo(app.path("clip.mp4"), { seconds: 4 }),
      clipMs: () => 4000,
      zoomOutSteps: 0,
    },
    {
      name: "all in view",
      mediumPath: await makeImage(app.path("still.png")),
      clipMs: (clipsPerTrack) => 1_500_000 / clipsPerTrack,
      zoomOutSteps: 5,
    },
  ];
  for (const scene of scenes) {
    // In turns, so that a change in the machine's load touches both alike.
    const rounds = [];
    for (let round = 0; round < ROUNDS; round++) {
      rounds.push({ few: await measure(scene, 10), many: await measure(scene, 1000) });
    }
    for (const gesture of ["dragging", "scrubbing"] as const) {
      const name = `${gesture}, ${scene.name}`;
      report(`${name}: 10 clips`, median(rounds.map(({ few }) => few[gesture])), { unit: "fps" });
      const ratios = rounds.map(({ few, many }) => many[gesture] / few[gesture]);
      report(`${name}: 1,000 clips to 10`, median(ratios), { atLeast: 0.7 });
    }
  }
} finally {
  await app.dispose();
}
