import { beforeAll, describe, expect, test } from "vitest";
import { DEFAULT_VIDEO_ADJUSTMENTS, STATIC_TEXT_ASSET_ID } from "../../ui/model/constants";
import { sampleClip, sampleTrack } from "../../ui/model/samples";
import type { ClipLayout, KivoClip, KivoProject, VideoAdjustments } from "../../ui/model/types";
import { savedProject } from "./support/editor";
import { sharedApp } from "./support/fixture";
import { ffmpeg, makeImage } from "./support/media";
import {
  exportedFrames,
  type Frame,
  inkOf,
  meanShift,
  previewedFrame,
  psnr,
  showFrame,
} from "./support/parity";
import { Preview, projectOfFiles } from "./support/preview";

const app = sharedApp({ maximized: true });
const preview = new Preview(app);

const MIN_PSNR_DB = 30;
const MAX_TEXT_SHIFT_PERCENT = 2;
const MAX_MEAN_SHIFT = 3;

const LANDSCAPE = { width: 640, height: 360 };
const PORTRAIT = { width: 360, height: 640 };
const FULL = { x: 0, y: 0, w: 1, h: 1 };
const INSET = { x: 0.45, y: 0.2, w: 0.4, h: 0.5 };

// The cases of a table follow each other on one timeline.
const CASE_MS = 200;
const CASE_FRAMES = 6;

const [VIDEO, UNTAGGED_HD, UNTAGGED_SD, PHONE, SQUARE_SD, RIPPLES, GLOW, SCENE, FULL_RANGE_HD] = [
  "tagged.mp4",
  "untagged-hd.mp4",
  "untagged-sd.mp4",
  "phone.mp4",
  "square-sd.mp4",
  "ripples.png",
  "glow.png",
  "scene.mp4",
  "full-range-hd.mp4",
].map((name) => app.path(name)) as [
  string,
  string,
  string,
  string,
  string,
  string,
  string,
  string,
  string,
];

/** Smooth, without symmetry, from dark to bright, and plainly different in every frame. */
const WAVES =
  "color=s=64x36:r=30:d=2,format=gbrp,geq=r='128+120*sin(X/9+N/3)'" +
  ":g='128+120*sin(Y/6-N/4)':b='128+120*sin((X+Y)/13+N/5)'";

const BT709 = ["-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709"];

function makeWaves(path: string, size: string, tags: string[] = [], format = "yuv420p") {
  const matrix = format === "yuvj420p" ? "bt601:out_range=full" : "bt709";
  const scale = `scale=${size}:out_color_matrix=${matrix},format=${format}`;
  const encoding = ["-preset", "ultrafast", "-crf", 12, "-g", 15, ...tags];
  return ffmpeg("-f", "lavfi", "-i", WAVES, "-vf", scale, ...encoding, path);
}

/**
 * A sky that pales towards the horizon with a sun in it, grass in light and shade, and a face
 * that moves across, in smooth gradients and grain: colours as a camera finds them.
 */
function makeScene(path: string) {
  // Its place in the face, or beyond its rim; how much the face covers; the sky from its top;
  // the sun's glow; the grass's light and shade; the ground from its top; how much of it shows.
  const places =
    "st(1,((X-W*(0.3+0.12*sin(T*2)))/(0.09*W))^2+((Y-0.62*H)/(0.2*H))^2);" +
    "st(2,clip((1-ld(1))*6,0,1));st(3,Y/(0.55*H));" +
    "st(4,90*exp(-((X-0.75*W)^2+(Y-0.2*H)^2)/(2*(0.07*W)^2)));" +
    "st(5,14*sin(X/23+Y/7)*sin(Y/11+T));st(6,clip((Y-0.55*H)/(0.45*H),0,1));" +
    "st(7,clip((ld(3)-1)*40+0.5,0,1))";
  const channel = (face: string, sky: string, ground: string) =>
    `'${places};clip(ld(2)*(${face})+(1-ld(2))*(ld(7)*(${ground})+(1-ld(7))*(${sky})),0,255)'`;
  const r = channel("230-70*ld(1)-20*X/W", "60+130*ld(3)+ld(4)", "105-65*ld(6)+ld(5)");
  const g = channel("180-65*ld(1)-15*X/W", "105+105*ld(3)+0.85*ld(4)", "120-70*ld(6)+ld(5)");
  const b = channel("150-55*ld(1)-10*X/W", "200+35*ld(3)+0.45*ld(4)", "60-35*ld(6)+0.5*ld(5)");
  const scene = `color=s=320x180:r=30:d=3,format=gbrp,geq=r=${r}:g=${g}:b=${b}`;
  const grain = "noise=alls=7:allf=t,scale=640:360:flags=bicubic";
  const encoding = ["-preset", "ultrafast", "-crf", 12, "-g", 15, ...BT709];
  const scale = `${grain},scale=out_color_matrix=bt709,format=yuv420p`;
  return ffmpeg("-f", "lavfi", "-i", scene, "-vf", scale, ...encoding, path);
}

beforeAll(async () => {
  await Promise.all([
    makeWaves(VIDEO, "640:360", BT709),
    makeScene(SCENE),
    makeWaves(UNTAGGED_HD, "1280:720"),
    makeWaves(UNTAGGED_SD, "640:480"),
    // As a phone may write it: at full range, coded as a photo is, and saying nothing of it.
    makeWaves(FULL_RANGE_HD, "1280:720", [], "yuvj420p"),
    // As large as the export: the preview sharpens a source's pixels, the export its own.
    makeImage(RIPPLES, "color=s=640x360,format=gray,geq='128+24*sin(0.8*X)'"),
    makeImage(GLOW, "color=s=64x36,format=gbrap,geq=r=250:g=220:b=40:a='clip(8*X-120,0,255)'"),
  ]);
  await ffmpeg("-i", VIDEO, "-c", "copy", "-metadata:s:v", "rotate=90", PHONE);
  // 4:3 in square pixels, which fits a 16:9 canvas in whole pixels.
  await ffmpeg("-i", VIDEO, "-vf", "scale=480:360,setsar=1", "-crf", 12, ...BT709, SQUARE_SD);
});

type Layer = Partial<KivoClip>;
/** The clip of the main track, one above it, and which of their frames to compare. */
type PictureCase = [name: string, main: Layer | null, above?: Layer | null, frame?: number];

const placed = (layout: Partial<ClipLayout>): Layer => ({ layout: { ...FULL, ...layout } });
const inset = (layout: Partial<ClipLayout>) => ({ in_ms: 500, ...placed({ ...INSET, ...layout }) });
const adjusted = (settings: Partial<VideoAdjustments>): Layer => ({
  video_adjustments: { ...DEFAULT_VIDEO_ADJUSTMENTS, ...settings },
});

const LANDSCAPE_CASES: PictureCase[] = [
  ["a plain clip", {}],
  ["the first frame after a cut", { in_ms: 1300 }, null, 0],
  ["the last frame before a cut", { in_ms: 700 }, null, CASE_FRAMES - 1],
  // Not its first frame: the export shows a clip at its very end too, and the preview does not.
  ["a gap", null, null, 1],
  ["double speed", { speed: 2 }],
  ["half speed", { in_ms: 200, speed: 0.5 }],
  ["half speed, between two source frames", { in_ms: 300, speed: 0.5 }, null, 3],
  ["picture in picture", {}, inset({})],
  ["after a picture in picture", { in_ms: 900 }, null, 1],
  ["rotation", {}, inset({ rotation: 0.5 })],
  ["a flip and a rotation", {}, inset({ rotation: 0.5, scaleX: -1 })],
  ["a horizontal flip", placed({ scaleX: -1 })],
  ["a vertical flip", placed({ scaleY: -1 })],
  ["opacity", {}, inset({ opacity: 0.5 })],
  ["a transparent image", {}, { asset_id: GLOW }],
  ["brightness", adjusted({ brightness: 125 })],
  ["contrast", adjusted({ contrast: 25 })],
  ["saturation", adjusted({ saturation: 40 })],
  ["exposure", adjusted({ exposure: 60 })],
  ["highlights", adjusted({ highlights: 0 })],
  ["shadows", adjusted({ shadows: 100 })],
  ["temperature", adjusted({ temperature: 140 })],
  ["tint", adjusted({ tint: 60 })],
  ["a still image", { asset_id: RIPPLES }],
  ["sharpness", { asset_id: RIPPLES, ...adjusted({ sharpness: 200 }) }],
  ["HD video without colour tags", { asset_id: UNTAGGED_HD, in_ms: 1000 }],
  ["SD video without colour tags", { asset_id: UNTAGGED_SD, in_ms: 1100 }],
  ["full-range HD video without colour tags", { asset_id: FULL_RANGE_HD, in_ms: 1300 }],
  ["a rotated phone video", { asset_id: PHONE, ...placed({ x: 0.35, w: 0.3 }) }],
  // As a file from elsewhere may have them: the editor gives every picture clip a layout.
  ["a clip without a layout", { asset_id: SQUARE_SD, in_ms: 1200, layout: undefined }],
  ["a picture in picture without a layout", {}, { asset_id: SQUARE_SD, layout: undefined }],
  ...sceneCases(),
];

/** Each setting near its ends, and three together, on a scene with a camera's colours. */
function sceneCases(): PictureCase[] {
  const strong: Partial<VideoAdjustments>[] = [
    {},
    { brightness: 20 },
    { brightness: 180 },
    { contrast: 10 },
    { contrast: 190 },
    { highlights: 0 },
    { highlights: 200 },
    { exposure: 20 },
    { exposure: 190 },
    { shadows: 190 },
    { sharpness: 0 },
    { sharpness: 200 },
    { saturation: 0 },
    { saturation: 200 },
    { temperature: 10 },
    { temperature: 290 },
    { tint: 10 },
    { tint: 190 },
    { brightness: 130, contrast: 75, saturation: 160 },
    { exposure: 70, shadows: 120, temperature: 160 },
  ];
  return strong.map((settings, index) => [
    `${JSON.stringify(settings)} on a scene`,
    // The face moves on from case to case, by whole frames.
    { asset_id: SCENE, in_ms: index * 100, ...adjusted(settings) },
  ]);
}

const PORTRAIT_CASES: PictureCase[] = [
  ["a rotated phone video", { asset_id: PHONE }],
  ["a wide picture in picture", { asset_id: PHONE }, inset({ x: 0.1, w: 0.8, h: 0.25 })],
];

const TEXT_CASES: [name: string, content: string, style: Partial<ClipLayout>][] = [
  ["one line", "Hello, world", { x: 0.1, y: 0.1 }],
  ["descenders below a tight box", "gypsy jig", { y: 0.6, fontSize: 240, lineHeight: 0.8 }],
  ["bold lines at the left", "Two\nuneven lines", { textAlign: "left", fontWeight: "bold" }],
  ["lines at the right", "中文\n第二行 text", { textAlign: "right", lineHeight: 1.8 }],
  ["italics", "Half off", { fontStyle: "italic", x: 0.5, fontSize: 240 }],
  ["spaced", "Wide, open.", { letterSpacing: 12, y: 0.2 }],
  ["spaced and rotated", "Tilt 中文", { letterSpacing: 8, rotation: 0.5 }],
  ["vertical", "竖排文字\n两列", { textAlign: "vertical-center", x: 0.6 }],
  ["vertical and spaced", "Film", { textAlign: "vertical-left", letterSpacing: 6, x: 0.1 }],
];

const trackOf = (kind: "video" | "pip" | "text", layers: (Layer | null | undefined)[]) =>
  sampleTrack(
    kind,
    layers.flatMap((layer, index) => {
      const fields = { asset_id: VIDEO, layout: FULL, ...layer };
      return layer ? [sampleClip(`${kind}-${index}`, index * CASE_MS, CASE_MS, fields)] : [];
    }),
  );

function silent(project: KivoProject): KivoProject {
  return { ...project, assets: project.assets.map((asset) => ({ ...asset, has_audio: false })) };
}

describe.each([
  ["16:9", LANDSCAPE, LANDSCAPE_CASES],
  ["9:16", PORTRAIT, PORTRAIT_CASES],
])("a %s project exports the picture of its preview", (ratio, size, table) => {
  const cases = table.map(([name, main, above, frame = 2], index) => {
    return { name, main, above, index, frame: index * CASE_FRAMES + frame };
  });
  let exported: Frame[];

  beforeAll(async () => {
    const main = trackOf(
      "video",
      cases.map(({ main }) => main),
    );
    const above = trackOf(
      "pip",
      cases.map(({ above }) => above),
    );
    const project = silent({ ...projectOfFiles(main, above), canvas_ratio: ratio });
    await preview.open(project);
    exported = await exportedFrames(
      app,
      project,
      size,
      cases.map(({ frame }) => frame),
    );
  });

  test.each(cases)("$name", async ({ name, index, frame }) => {
    await showFrame(app, frame);
    let shown!: Frame;
    const agreement = async () => psnr((shown = await previewedFrame(app, size)), exported[index]!);
    await expect.poll(agreement).toBeGreaterThanOrEqual(MIN_PSNR_DB);
    // A picture that is lighter or of another hue all over is wrong, however close its PSNR.
    expect(meanShift(shown, exported[index]!)).toBeLessThanOrEqual(MAX_MEAN_SHIFT);

    // The cases differ in one thing each, so this proves that the limit would catch its loss.
    const alike = cases.filter((other) => psnr(shown, exported[other.index]!) >= MIN_PSNR_DB);
    expect(alike.map((other) => other.name)).toEqual([name]);
  });
});

describe("texts are exported where the preview has them", () => {
  const cases = TEXT_CASES.map(([name], index) => ({
    name,
    index,
    frame: index * CASE_FRAMES + 2,
  }));
  let exported: Frame[];

  beforeAll(async () => {
    const clips = TEXT_CASES.map(([, content, style]) => ({
      asset_id: STATIC_TEXT_ASSET_ID,
      content,
      layout: { x: 0.3, y: 0.4, w: 0.4, h: 0.2, fontSize: 140, ...style },
    }));
    await preview.open(projectOfFiles(trackOf("text", clips)));
    const frames = cases.map(({ frame }) => frame);
    // Showing a text measures it, and the export goes by those measures.
    for (const frame of frames) await showFrame(app, frame);
    exported = await exportedFrames(app, await savedProject(app), LANDSCAPE, frames);
  });

  test.each(cases)("$name", async ({ index, frame }) => {
    await showFrame(app, frame);
    const written = inkOf(exported[index]!);
    const largestShift = async () => {
      const shown = inkOf(await previewedFrame(app, LANDSCAPE));
      return Math.max(...shown.map((place, i) => Math.abs(written[i]! - place)));
    };
    await expect.poll(largestShift).toBeLessThan(MAX_TEXT_SHIFT_PERCENT);
  });
});

describe("camera footage shows the same frame in the preview and the export", () => {
  const CAMERA = app.path("camera.mts");
  /** 50p, whose picture starts 45.8 ms after its sound: between two of its frames. */
  const PICTURE_DELAY_S = 0.0458;
  const SOURCE_FPS = 50;
  const NUMBERED = { width: 128, height: 72 };
  const CLIP_MS = 1000;
  const CLIP_FRAMES = 30;
  /** Its frames' numbers in binary, as eight bars, the lowest bit at the left. */
  const numbered =
    `color=s=${NUMBERED.width}x${NUMBERED.height}:r=${SOURCE_FPS},format=gray,` +
    "geq=lum='255*mod(floor(N/pow(2,floor(X/16))),2)'";
  const cases = [
    { name: "heard, at 1x", in_ms: 0, speed: 1, heard: true },
    { name: "silent, at 1x", in_ms: 0, speed: 1, heard: false },
    { name: "heard, at 0.5x", in_ms: 1300, speed: 0.5, heard: true },
    { name: "silent, at 0.5x", in_ms: 1300, speed: 0.5, heard: false },
  ].map((each, index) => ({ ...each, index }));
  // Every third frame of a case meets the source's frames differently.
  const steps = [0, 1, 2, 7, 11, 16, 21, 26, 29];
  const frameOf = (index: number, step: number) => index * CLIP_FRAMES + step;
  let exported: Frame[];

  const numberOf = ({ width, height, rgb }: Frame) => {
    const y = Math.floor(height / 2);
    let number = 0;
    for (let bar = 0; bar < 8; bar++) {
      const x = Math.floor(((bar + 0.5) * width) / 8);
      if (rgb[(y * width + x) * 3]! > 127) number |= 1 << bar;
    }
    return number;
  };
  /** The source frame whose span holds a moment of the clip, on the file's clock. */
  const expectedNumber = ({ in_ms, speed }: (typeof cases)[number], step: number) => {
    const seconds = in_ms / 1000 + (step / 30) * speed;
    return Math.max(0, Math.floor((seconds - PICTURE_DELAY_S) * SOURCE_FPS + 1e-9));
  };

  beforeAll(async () => {
    const [sound, picture] = [app.path("camera-sound.ac3"), app.path("camera-picture.mkv")];
    await ffmpeg("-f", "lavfi", "-i", "sine=r=48000", "-t", 5, sound);
    await ffmpeg("-f", "lavfi", "-i", numbered, "-t", 5, "-c:v", "libx264", "-crf", 10, picture);
    await ffmpeg(
      ...["-i", sound, "-itsoffset", PICTURE_DELAY_S, "-i", picture],
      ...["-map", "1:v", "-map", "0:a", "-c", "copy", "-f", "mpegts", CAMERA],
    );
    const clips = cases.map(({ index, in_ms, speed, heard }) =>
      sampleClip(`camera-${index}`, index * CLIP_MS, CLIP_MS, {
        asset_id: CAMERA,
        in_ms,
        speed,
        source_audio_enabled: heard,
        layout: FULL,
      }),
    );
    const project = projectOfFiles(sampleTrack("video", clips));
    await preview.open(project);
    const frames = cases.flatMap(({ index }) => steps.map((step) => frameOf(index, step)));
    exported = await exportedFrames(app, project, LANDSCAPE, frames);
  });

  test.each(cases)("$name", async (each) => {
    for (const [position, step] of steps.entries()) {
      const expected = expectedNumber(each, step);
      expect(numberOf(exported[each.index * steps.length + position]!), `step ${step}`).toBe(
        expected,
      );
      await showFrame(app, frameOf(each.index, step));
      const shown = async () => numberOf(await previewedFrame(app, NUMBERED));
      await expect.poll(shown, { message: `step ${step}` }).toBe(expected);
    }
  });
});
