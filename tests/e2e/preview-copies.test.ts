import { readdirSync } from "node:fs";
import { join } from "node:path";
import { beforeAll, describe, expect, test } from "vitest";
import { sampleClip, sampleTrack } from "../../ui/model/samples";
import type { KivoProject, MediaFileResult } from "../../ui/model/types";
import { importMedia } from "./support/assets";
import { sharedApp } from "./support/fixture";
import { colorDistance, ffmpeg, probe } from "./support/media";
import { exportedFrames, type Frame, previewedFrame, psnr, showFrame } from "./support/parity";
import { PLAY_PAUSE, Preview, projectOfFiles } from "./support/preview";

declare global {
  interface Window {
    speakers: AnalyserNode;
  }
}

const app = sharedApp({ maximized: true });
const preview = new Preview(app);

const MIN_PSNR_DB = 30;
const SIZE = { width: 640, height: 360 };
const FPS = 30;
/**
 * Each medium plays for this long, after the one before: a whole number of the media's frames, so
 * that each clip starts on their grid.
 */
const CLIP_MS = 1600;
/** On the grid of the media's frames, where the export's first frame of a clip lies. */
const IN_MS = 400;
const AMPLITUDE = 0.2;

/** Smooth, without symmetry, plainly different in every frame, and alike in every size. */
function waves(width: number, height: number) {
  const [x, y] = [`(X*256/${width})`, `(Y*144/${height})`];
  return (
    `color=s=${width}x${height}:r=25:d=2,format=gbrp,geq=r='128+120*sin(${x}/9+N/3)'` +
    `:g='128+120*sin(${y}/6-N/4)':b='128+120*sin((${x}+${y})/13+N/5)'`
  );
}

/** Name, file, whether the web view shows it as it is (as measured), and ffmpeg's output options. */
type Format = [name: string, file: string, plays: boolean, args: string, size?: string];

const FORMATS: Format[] = [
  ["H.264 in MP4", "h264.mp4", true, "-c:v libx264 -c:a aac"],
  [
    "HEVC in MOV",
    "hevc.mov",
    false,
    "-c:v libx265 -tag:v hvc1 -x265-params log-level=error -c:a aac",
  ],
  ["ProRes in MOV", "prores.mov", false, "-c:v prores_ks -pix_fmt yuv422p10le -c:a pcm_s16le"],
  [
    "DNxHD in MOV",
    "dnxhd.mov",
    false,
    "-c:v dnxhd -profile:v dnxhr_lb -pix_fmt yuv422p -c:a pcm_s16le",
  ],
  ["Theora", "theora.ogv", false, "-c:v libtheora -q:v 10 -c:a libvorbis"],
  ["MPEG-TS .mts", "camera.mts", false, "-c:v libx264 -c:a ac3 -f mpegts"],
  ["MPEG-TS .m2ts", "camera.m2ts", false, "-c:v libx264 -c:a ac3 -f mpegts"],
  ["MPEG-2 .mpg", "mpeg2.mpg", false, "-c:v mpeg2video -q:v 2 -c:a mp2 -f vob"],
  ["MPEG-4 Part 2 AVI", "mpeg4.avi", false, "-c:v mpeg4 -q:v 2 -c:a libmp3lame"],
  ["Motion JPEG AVI", "mjpeg.avi", false, "-c:v mjpeg -q:v 2 -pix_fmt yuvj420p -c:a pcm_s16le"],
  [
    "VP9 in WebM",
    "vp9.webm",
    true,
    "-c:v libvpx-vp9 -crf 20 -b:v 0 -deadline realtime -cpu-used 8 -c:a libopus",
  ],
  // Tagged, as AV1 encoders tag their files: the web view takes untagged AV1 for BT.709.
  [
    "AV1 in WebM",
    "av1.webm",
    true,
    "-c:v libaom-av1 -crf 20 -cpu-used 8 -row-mt 1 -colorspace bt709 -color_primaries bt709 -color_trc bt709 -c:a libopus",
  ],
  [
    "an odd-sized MPEG-2 program stream",
    "city.mpg",
    false,
    "-c:v mpeg2video -q:v 2 -c:a mp2 -f vob",
    "720x405",
  ],
];

const cases = FORMATS.map(([name, file, plays, args, size], index) => ({
  name,
  plays,
  args: args.split(" "),
  size,
  index,
  path: app.path(join("media", file)),
  /** Half a second into the clip. */
  frame: Math.round(((index * CLIP_MS + 500) * FPS) / 1000),
}));

async function makeFormat({ path, args, size = "256x144" }: (typeof cases)[number]) {
  // Odd sizes pass through 4:4:4, which every size fits.
  const [width, height] = size.split("x").map(Number) as [number, number];
  const picture = `${waves(width + (width % 2), height + (height % 2))},format=yuv444p,crop=${width}:${height}:0:0`;
  const sound = `aevalsrc=${AMPLITUDE}*sin(2*PI*440*t):s=48000:d=2`;
  // As cameras and other programs write them.
  const pixels = args.includes("-pix_fmt") ? [] : ["-pix_fmt", "yuv420p"];
  await ffmpeg(
    "-f",
    "lavfi",
    "-i",
    picture,
    "-f",
    "lavfi",
    "-i",
    sound,
    ...pixels,
    ...args,
    "-t",
    2,
    path,
  );
  expect(await probe(path)).toMatchObject({ width, height, hasAudio: true });
}

/** Runs in the page before the editor: listens to all that reaches the speakers. */
function tapSpeakers() {
  const connect = AudioNode.prototype.connect as (this: AudioNode, to: AudioNode) => AudioNode;
  Object.assign(AudioNode.prototype, {
    connect(this: AudioNode, to: AudioNode) {
      if (to instanceof AudioDestinationNode) {
        window.speakers = new AnalyserNode(this.context, { fftSize: 4096 });
        connect.call(this, window.speakers);
      }
      return connect.call(this, to);
    },
  });
}

/** The level of what the speakers play now, relative to the tone's. */
const level = () =>
  app.page.evaluate((amplitude) => {
    const samples = new Float32Array(window.speakers.fftSize);
    window.speakers.getFloatTimeDomainData(samples);
    const power = samples.reduce((sum, sample) => sum + sample * sample, 0) / samples.length;
    return Math.sqrt(2 * power) / amplitude;
  }, AMPLITUDE);

const project: () => KivoProject = () =>
  projectOfFiles(
    sampleTrack(
      "video",
      cases.map(({ path, index }) =>
        sampleClip(`clip-${index}`, index * CLIP_MS, CLIP_MS, {
          asset_id: path,
          in_ms: IN_MS,
          layout: { x: 0, y: 0, w: 1, h: 1 },
        }),
      ),
    ),
  );

describe("every format that the export reads", () => {
  let exported: Frame[];

  beforeAll(async () => {
    await app.page.evaluateOnNewDocument(tapSpeakers);
    await Promise.all(cases.map(makeFormat));

    await app.reload();
    await importMedia(app, ...cases.map(({ path }) => path));
    // Each card says so while its copy is made; then every one is ready and none has failed.
    await app.page.waitForFunction(() => !document.querySelector(".asset-preview-status"), {
      timeout: 60_000,
    });
    const copies = readdirSync(join(app.dataFolder, "previews"));
    expect(copies).toHaveLength(cases.filter(({ plays }) => !plays).length);

    await preview.open(project());
    exported = await exportedFrames(
      app,
      project(),
      SIZE,
      cases.map(({ frame }) => frame),
    );
  }, 180_000);

  test.each(cases)("$name previews the picture that it exports", async ({ index, frame }) => {
    await showFrame(app, frame);
    const agreement = async () => psnr(await previewedFrame(app, SIZE), exported[index]!);
    await expect.poll(agreement, { timeout: 10_000 }).toBeGreaterThanOrEqual(MIN_PSNR_DB);
  });

  test.each(cases)("$name previews its sound", async ({ index }) => {
    await preview.seek(index * CLIP_MS + 100);
    await app.click(PLAY_PAUSE);
    try {
      await expect.poll(level, { timeout: CLIP_MS - 300 }).toBeGreaterThan(0.5);
    } finally {
      await app.click(PLAY_PAUSE);
    }
  });

  test.each(cases)("$name reverses", async ({ path }) => {
    const reversed = await app.invoke<MediaFileResult>("ffmpeg_reverse_video", { inputPath: path });
    const { width, height, seconds, hasAudio } = await probe(reversed.path);
    const source = await probe(path);
    expect(source.width - width).toBeLessThanOrEqual(1);
    expect(source.height - height).toBeLessThanOrEqual(1);
    expect(seconds).toBeCloseTo(2, 1);
    expect(hasAudio).toBe(true);
  });
});

test("a video that plays without its picture is shown from a copy, whatever its trial says", async () => {
  // The web view may never answer for a file that is only tried: here it answers for none.
  const { identifier } = await app.page.evaluateOnNewDocument(() => {
    const src = Object.getOwnPropertyDescriptor(HTMLMediaElement.prototype, "src")!;
    Object.defineProperty(HTMLMediaElement.prototype, "src", {
      ...src,
      set(this: HTMLMediaElement, url: string) {
        if (this.isConnected) src.set!.call(this, url);
      },
    });
  });
  try {
    const path = app.path("blue.mov");
    const lavfi = (source: string) => ["-f", "lavfi", "-i", source];
    const hevc = ["-c:v", "libx265", "-tag:v", "hvc1", "-x265-params", "log-level=error"];
    const picture = [...lavfi("color=blue:s=256x144:r=25"), ...lavfi("sine=440")];
    await ffmpeg(...picture, "-pix_fmt", "yuv420p", ...hevc, "-c:a", "aac", "-t", 2, path);
    const layout = { x: 0, y: 0, w: 1, h: 1 };
    const clip = sampleClip("blue", 0, 2000, { asset_id: path, layout });
    await preview.open(projectOfFiles(sampleTrack("video", [clip])));
    await expect
      .poll(async () => colorDistance(await preview.pixel(), [0, 0, 255]))
      .toBeLessThan(45);
  } finally {
    await app.page.removeScriptToEvaluateOnNewDocument(identifier);
  }
});
