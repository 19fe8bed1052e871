// What an export costs as its edit grows: its memory and processor time should follow what the
// edit shows at once, not the edit's length, its number of clips or texts, or how far apart they
// lie in their files. The yardstick is plain ffmpeg doing the same edit in one command, or the same
// edit with two clips, measured in the same run; the export's cost is that of the whole program.
// Takes about two hours at 1080p on 8 cores, most of it the edits of ten and twenty minutes, which
// both export whole. BENCH_CASES=apart,looks,captions,photos,edit,long-edit,cuts,texts,mixed-photos,
// short-edit picks some of them.

import { linkSync } from "node:fs";

import { DEFAULT_AUDIO_ADJUSTMENTS, DEFAULT_VIDEO_ADJUSTMENTS } from "../../ui/model/constants";
import type { ClipLayout, KivoClip, KivoProject } from "../../ui/model/types";
import { App } from "../e2e/support/app";
import { ffmpeg, makeVideo } from "../e2e/support/media";
import {
  ENCODER_ARGS,
  FPS,
  exportProject,
  ratioOf,
  reportRatios,
  runReference,
} from "./support/exporting";
import { median, report } from "./support/report";

const BOX: ClipLayout = { x: 0.25, y: 0.25, w: 0.5, h: 0.5 };
const FULL: ClipLayout = { x: 0, y: 0, w: 1, h: 1 };
const FULL_HD = { width: 1920, height: 1080 };

const app = await App.launch();
const outputPath = app.path("output.mp4");
const sources = { a: app.path("a.mp4"), b: app.path("b.mp4") };

/** A clip of the edit: where it lies on the timeline and in its file, in seconds. */
interface Placed {
  kind: "video" | "pip" | "music" | "voice";
  path: string;
  start: number;
  length: number;
  from: number;
  clip?: Partial<KivoClip>;
}

async function projectOf(clips: Placed[], silent: string[] = []) {
  const project = await app.invoke<KivoProject>("project_new_default");
  const track = (kind: string) => project.timeline.tracks.find((each) => each.kind === kind)!;
  for (const [index, placed] of clips.entries()) {
    if (!project.assets.some((asset) => asset.id === placed.path)) {
      const has_audio = !silent.includes(placed.path);
      project.assets.push({ id: placed.path, path: placed.path, added_at_ms: 0, has_audio });
    }
    track(placed.kind).clips.push({
      id: `clip-${index}`,
      asset_id: placed.path,
      start_ms: Math.round(placed.start * 1000),
      duration_ms: Math.round(placed.length * 1000),
      in_ms: Math.round(placed.from * 1000),
      ...placed.clip,
    });
  }
  const seconds = Math.max(...clips.map((placed) => placed.start + placed.length));
  return { project, seconds };
}

async function exportClips(clips: Placed[], silent: string[] = [], size = FULL_HD) {
  const { project, seconds } = await projectOf(clips, silent);
  return exportProject(app, project, seconds, outputPath, size);
}

/**
 * Plain ffmpeg's way: each clip its own input, opened at its stretch, with one decoding thread as
 * befits many inputs. Clips of the main track are joined, the others laid over them or mixed in.
 */
function plainFfmpeg(clips: Placed[], silent: string[] = []) {
  const inputs: (string | number)[] = [];
  const statements: string[] = [];
  const joined: string[] = [];
  const sounds: string[] = [];
  let picture = "base";
  const overlays: string[] = [];
  clips.forEach(({ kind, path, start, length, from, clip = {} }, i) => {
    const speed = clip.speed ?? 1;
    inputs.push("-threads", 1, "-ss", from, "-t", length * speed, "-i", path);
    const tempo = speed === 1 ? "" : `,atempo=${speed}`;
    if (kind === "video") {
      statements.push(`[${i}:v]setpts=(PTS-STARTPTS)/${speed},fps=${FPS},setsar=1[v${i}]`);
      statements.push(`[${i}:a]asetpts=PTS-STARTPTS${tempo}[a${i}]`);
      joined.push(`[v${i}][a${i}]`);
      return;
    }
    if (kind === "pip") {
      const { x, y, w, h } = clip.layout ?? BOX;
      const size = `${Math.round(w * 1920)}:${Math.round(h * 1080)}`;
      statements.push(`[${i}:v]setpts=(PTS-STARTPTS)/${speed}+${start}/TB,scale=${size}[p${i}]`);
      overlays.push(`[p${i}]overlay=x=${x * 1920}:y=${y * 1080}:eof_action=pass`);
      if (clip.source_audio_enabled === false || silent.includes(path)) return;
    }
    const adjustments = clip.audio_adjustments;
    const fades = adjustments
      ? `,volume=${adjustments.volume / 100},afade=t=in:d=${adjustments.fadeIn},` +
        `afade=t=out:st=${length - adjustments.fadeOut}:d=${adjustments.fadeOut}`
      : "";
    statements.push(
      `[${i}:a]asetpts=PTS-STARTPTS${tempo}${fades},adelay=${start * 1000}:all=1[s${i}]`,
    );
    sounds.push(`[s${i}]`);
  });
  const seconds = Math.max(...clips.map((placed) => placed.start + placed.length));
  if (joined.length > 0) {
    statements.push(`${joined.join("")}concat=n=${joined.length}:v=1:a=1[base][main]`);
    sounds.unshift("[main]");
  } else {
    statements.push(`color=black:s=1920x1080:r=${FPS}:d=${seconds}[base]`);
  }
  overlays.forEach((overlay, k) => {
    statements.push(`[${picture}]${overlay}[over${k}]`);
    picture = `over${k}`;
  });
  statements.push(`[${picture}]format=yuv420p[v]`);
  statements.push(`${sounds.join("")}amix=inputs=${sounds.length}:normalize=0[a]`);
  const script = app.writeFile("plain-graph.txt", statements.join(";"));
  return runReference("ffmpeg", [
    ...["-v", "error", "-nostdin", "-y", ...inputs, "-filter_complex_script", script],
    ...["-map", "[v]", "-map", "[a]", ...ENCODER_ARGS, "-t", seconds, outputPath],
  ]);
}

const picked = process.env.BENCH_CASES?.split(",");
const runs = (name: string) => picked === undefined || picked.includes(name);
// Twenty minutes for the longer edit, ten for the rest.
const SOURCE_SECONDS = runs("long-edit") ? 1200 : 600;

try {
  const started = performance.now();
  // Made only for the cases that read them: the long files take minutes.
  const longCases = ["apart", "looks", "captions", "edit", "long-edit", "cuts", "texts"];
  const readsSources = [...longCases, "short-edit"].some(runs);
  const loops = !readsSources
    ? []
    : [
        await makeVideo(app.path("loop-a.mp4"), { video: "testsrc2=s=1920x1080:r=30", seconds: 2 }),
        await makeVideo(app.path("loop-b.mp4"), {
          video: "testsrc2=s=1920x1080:r=30,hue=h=120,negate",
          seconds: 3,
        }),
      ];
  // Encoded afresh, with sound of their own: copies of a loop would leave a gap at each seam.
  await Promise.all(
    (readsSources ? [sources.a, sources.b] : []).map((path, i) =>
      ffmpeg(
        ...["-stream_loop", -1, "-i", loops[i]!, "-f", "lavfi", "-i", `sine=${440 + 220 * i}`],
        ...["-map", "0:v", "-map", "1:a", "-t", SOURCE_SECONDS, "-c:v", "libx264"],
        ...["-preset", "ultrafast", "-g", 15, "-c:a", "aac", path],
      ),
    ),
  );
  const music = app.path("music.m4a");
  const voice = app.path("voice.m4a");
  await ffmpeg(
    ...["-f", "lavfi", "-i", "sine=220", "-f", "lavfi", "-i", "sine=330"],
    ...["-filter_complex", "amerge", "-t", SOURCE_SECONDS, music],
  );
  await ffmpeg("-f", "lavfi", "-i", "anoisesrc=c=pink:a=0.2", "-t", 120, "-ac", 1, voice);
  // Camera photos: a few different ones, each under many names.
  const photoKinds = await Promise.all(
    Array.from({ length: runs("photos") ? 8 : 0 }, (_, i) =>
      ffmpeg(
        ...["-f", "lavfi", "-i", `mandelbrot=s=4000x3000:start_scale=${i + 2},noise=alls=20`],
        ...["-frames:v", 1, "-q:v", 3, app.path(`photo-kind-${i}.jpg`)],
      ).then(() => app.path(`photo-kind-${i}.jpg`)),
    ),
  );
  const photos = Array.from({ length: 200 }, (_, i) => {
    const path = app.path(`photo-${i}.jpg`);
    if (photoKinds.length > 0) linkSync(photoKinds[i % photoKinds.length]!, path);
    return path;
  });

  // Two clips 300 s apart in one file: plain, sped up, and laid over a canvas.
  const apart = (kind: "video" | "pip", clip: Partial<KivoClip>): Placed[] =>
    [0, 300].map((from, i) => ({ kind, path: sources.a, start: i * 10, length: 10, from, clip }));
  const apartCases: [string, Placed[]][] = [
    ["two plain clips far apart", apart("video", { layout: FULL })],
    ["two sped-up clips far apart", apart("video", { layout: FULL, speed: 2 })],
    ["two picture-in-picture clips far apart", apart("pip", { layout: BOX })],
  ];
  for (const [name, clips] of runs("apart") ? apartCases : []) {
    const ratios: ReturnType<typeof ratioOf>[] = [];
    for (let round = 0; round < 3; round++) {
      ratios.push(ratioOf(await exportClips(clips), await plainFfmpeg(clips)));
    }
    const middle = (key: "cpu" | "wall" | "memory") => median(ratios.map((ratio) => ratio[key]));
    const ratio = { cpu: middle("cpu"), wall: middle("wall"), memory: middle("memory") };
    reportRatios(`${name} / plain ffmpeg's`, ratio, { time: 1.1, memory: 1.3 });
  }

  // A clip a second, each with settings of its own, taken every six seconds of the file.
  const ownLook = (count: number, kind: "video" | "pip") =>
    Array.from({ length: count }, (_, i): Placed => {
      const clip: Partial<KivoClip> =
        kind === "video"
          ? {
              layout: FULL,
              video_adjustments: {
                ...DEFAULT_VIDEO_ADJUSTMENTS,
                brightness: 80 + (i % 40),
                contrast: 40 + (i % 20),
                saturation: 60 + (i % 80),
              },
            }
          : {
              layout: { x: 0.1 + (i % 30) / 100, y: 0.1, w: 0.4, h: 0.4, rotation: 0.1 + i / 100 },
            };
      return { kind, path: sources.a, start: i, length: 1, from: i * 6, clip };
    });
  const lookCases = [
    ["clips each with their own picture settings", "video"],
    ["rotated picture-in-picture clips", "pip"],
  ] as const;
  for (const [name, kind] of runs("looks") ? lookCases : []) {
    const two = await exportClips(ownLook(2, kind));
    const hundred = await exportClips(ownLook(100, kind));
    report(`100 ${name}: memory / 2 clips'`, hundred.peak / two.peak, { atMost: 1.5 });
  }

  // A minute of video with a caption a second, as title texts or as subtitle cues.
  const minute: Placed[] = [
    { kind: "video", path: sources.a, start: 0, length: 60, from: 0, clip: { layout: FULL } },
  ];
  const captioned = async (as: "text" | "subtitle") => {
    const { project, seconds } = await projectOf(minute);
    const track = project.timeline.tracks.find((each) => each.kind === as)!;
    const texts = Array.from({ length: 60 }, (_, i) => `Caption number ${i + 1}`);
    if (as === "text") {
      for (const [i, content] of texts.entries()) {
        track.clips.push({
          id: `caption-${i}`,
          asset_id: "builtin:text:static-subtitle",
          start_ms: i * 1000,
          duration_ms: 1000,
          in_ms: 0,
          content,
        });
      }
    } else {
      const subtitle_items = texts.map((text, i) => ({
        start_ms: i * 1000,
        end_ms: i * 1000 + 1000,
        text,
      }));
      track.clips.push({
        id: "cues",
        asset_id: "builtin:subtitle:srt-group",
        start_ms: 0,
        duration_ms: 60_000,
        in_ms: 0,
        subtitle_items,
      });
    }
    return exportProject(app, project, seconds, outputPath);
  };
  if (runs("captions")) {
    const bare = await exportClips(minute);
    const titles = await captioned("text");
    const cues = await captioned("subtitle");
    reportRatios("60 title texts over a minute against none", ratioOf(titles, bare), {
      memory: 1.3,
    });
    report("60 subtitle cues over a minute: memory / without", cues.peak / bare.peak, {
      atMost: 1.1,
    });
  }

  // A slideshow: each photo for 3 s.
  const slideshow = (count: number) =>
    photos.slice(0, count).map((path, i): Placed => ({
      kind: "video",
      path,
      start: i * 3,
      length: 3,
      from: 0,
    }));
  if (runs("photos")) {
    const twoPhotos = await exportClips(slideshow(2), photos);
    const manyPhotos = await exportClips(slideshow(200), photos);
    const list = photos.map((path) => `file '${path}'\nduration 3\n`).join("");
    const listFile = app.writeFile("photos.txt", `${list}file '${photos.at(-1)}'\n`);
    const plainPhotos = await runReference("ffmpeg", [
      ...["-v", "error", "-nostdin", "-y", "-f", "concat", "-safe", 0, "-i", listFile, "-vf"],
      "scale=1920:1080:force_original_aspect_ratio=decrease,pad=1920:1080:-1:-1,fps=30,format=yuv420p",
      ...ENCODER_ARGS,
      ...["-t", 600, outputPath],
    ]);
    report("200 camera photos: memory / 2 photos'", manyPhotos.peak / twoPhotos.peak, {
      atMost: 1.5,
    });
    reportRatios("200 camera photos / plain ffmpeg's", ratioOf(manyPhotos, plainPhotos), {
      time: 1.3,
    });
  }

  // Minutes on four tracks: cuts of 10 s alternating between two files, a muted picture in picture
  // of 8 s every 30 s, a music bed at 30 % with fades and a voice-over every 25 s.
  const fourTracks = (minutes: number) => {
    const edit: Placed[] = [];
    for (let i = 0; i < minutes * 6; i++) {
      const path = i % 2 === 0 ? sources.a : sources.b;
      const clip = { layout: FULL };
      edit.push({ kind: "video", path, start: i * 10, length: 10, from: i * 10, clip });
    }
    for (let i = 0; i < minutes * 2; i++) {
      const path = i % 2 === 0 ? sources.b : sources.a;
      const clip = { layout: { x: 0.6, y: 0.6, w: 0.35, h: 0.35 }, source_audio_enabled: false };
      edit.push({ kind: "pip", path, start: i * 30 + 5, length: 8, from: i * 30 + 5, clip });
    }
    const bed = { ...DEFAULT_AUDIO_ADJUSTMENTS, volume: 30, fadeIn: 2, fadeOut: 3 };
    const length = minutes * 60;
    const clip = { audio_adjustments: bed };
    edit.push({ kind: "music", path: music, start: 0, length, from: 0, clip });
    for (let i = 0; i < (minutes * 12) / 5; i++) {
      edit.push({ kind: "voice", path: voice, start: i * 25 + 2, length: 4, from: (i * 4) % 100 });
    }
    return edit;
  };
  if (runs("edit") || runs("long-edit")) {
    const ten = await exportClips(fourTracks(10));
    const plain = await plainFfmpeg(fourTracks(10));
    report("10 minutes on four tracks: memory", ten.peak / 1e9, { unit: "GB" });
    report("  plain ffmpeg's", plain.peak / 1e9, { unit: "GB" });
    report("10 minutes on four tracks: processor time", ten.cpuSeconds, { unit: "s" });
    report("  plain ffmpeg's", plain.cpuSeconds, { unit: "s" });
    report("10 minutes on four tracks: wall time", ten.ms / 1000, { unit: "s" });
    report("  plain ffmpeg's", plain.ms / 1000, { unit: "s" });
    reportRatios("10 minutes on four tracks / plain ffmpeg's", ratioOf(ten, plain), {
      time: 1.2,
      memory: 1,
    });
    if (runs("long-edit")) {
      const twenty = await exportClips(fourTracks(20));
      reportRatios("20 minutes on four tracks / 10 minutes'", ratioOf(twenty, ten), {
        time: 2.2,
        memory: 1.2,
      });
    }
  }

  // Cuts of 3 s taken all over two long files, as when picking the best moments of two takes.
  if (runs("cuts")) {
    const cuts = Array.from({ length: 80 }, (_, i): Placed => {
      const path = i % 2 === 0 ? sources.a : sources.b;
      const from = ((i * 37) % 80) * 7.4;
      return { kind: "video", path, start: i * 3, length: 3, from, clip: { layout: FULL } };
    });
    reportRatios(
      "80 cuts over long files / plain ffmpeg's",
      ratioOf(await exportClips(cuts), await plainFfmpeg(cuts)),
      { time: 1.3 },
    );
  }

  // Titles in quick succession over a video, and a lyrics video: a line every 0.6 s over a song.
  const titled = async (
    count: number,
    lineSeconds: number,
    under: Placed[],
    layoutOf?: (index: number) => ClipLayout,
  ) => {
    const { project, seconds } = await projectOf(under);
    const track = project.timeline.tracks.find((each) => each.kind === "text")!;
    for (let i = 0; i < count; i++) {
      track.clips.push({
        id: `title-${i}`,
        asset_id: "builtin:text:static-subtitle",
        start_ms: Math.round(i * lineSeconds * 1000),
        duration_ms: Math.round(lineSeconds * 1000),
        in_ms: 0,
        content: `Line ${i + 1}: %{pts} 'quoted' a:b; [x] \\ end`,
        ...(layoutOf ? { layout: layoutOf(i) } : {}),
      });
    }
    return exportProject(app, project, seconds, outputPath);
  };
  if (runs("texts")) {
    const video: Placed[] = [
      { kind: "video", path: sources.a, start: 0, length: 20, from: 0, clip: { layout: FULL } },
    ];
    const two = await titled(2, 0.1, video);
    const many = await titled(200, 0.1, video);
    reportRatios("200 titles over 20 s against 2", ratioOf(many, two), { memory: 1.5 });
    // As the editor fits each title's box to its text: every one a size of its own, and so a chain
    // of its own.
    const sized = await titled(200, 0.1, video, (i) => {
      const w = 0.2 + i * 0.002;
      return { x: 0.5 - w / 2, y: 0.45, w, h: 0.1 };
    });
    reportRatios("200 titles of their own sizes against 2", ratioOf(sized, two));
    const song: Placed[] = [{ kind: "music", path: music, start: 0, length: 240, from: 0 }];
    const lyrics = await titled(400, 0.6, song);
    report("400 lines over a 4-minute song: memory", lyrics.peak / 1e9, { atMost: 2, unit: "GB" });
    report("400 lines over a 4-minute song: processor time", lyrics.cpuSeconds, { unit: "s" });
    report("400 lines over a 4-minute song: wall time", lyrics.ms / 1000, { unit: "s" });
  }

  // A slideshow of different photos: 4000 x 3000 of two pixel formats, some turned to portrait.
  if (runs("mixed-photos")) {
    const mixed = await Promise.all(
      Array.from({ length: 60 }, async (_, i) => {
        const path = app.path(`mixed-${i}.jpg`);
        const turn = i % 3 === 2 ? ",transpose=1" : "";
        const format = i % 2 === 0 ? "yuvj420p" : "yuvj444p";
        await ffmpeg(
          ...["-f", "lavfi", "-i", `mandelbrot=s=4000x3000:start_scale=${2 + i / 10}${turn}`],
          ...["-frames:v", 1, "-pix_fmt", format, "-q:v", 3, path],
        );
        return path;
      }),
    );
    const shown = (count: number) =>
      mixed.slice(0, count).map((path, i): Placed => ({
        kind: "video",
        path,
        start: i * 3,
        length: 3,
        from: 0,
      }));
    const two = await exportClips(shown(2), mixed);
    const sixty = await exportClips(shown(60), mixed);
    report("60 mixed photos: memory / 2 photos'", sixty.peak / two.peak, { atMost: 1.5 });
  }

  // Three minutes at 720p: 60 cuts of two files, 20 pictures in picture and music.
  if (runs("short-edit")) {
    const edit: Placed[] = [];
    for (let i = 0; i < 60; i++) {
      const path = i % 2 === 0 ? sources.a : sources.b;
      const from = (i * 19) % 580;
      edit.push({ kind: "video", path, start: i * 3, length: 3, from, clip: { layout: FULL } });
    }
    for (let i = 0; i < 20; i++) {
      const path = i % 2 === 0 ? sources.b : sources.a;
      const clip = { layout: { x: 0.05, y: 0.05, w: 0.3, h: 0.3 }, source_audio_enabled: false };
      edit.push({ kind: "pip", path, start: i * 9 + 1, length: 6, from: i * 29, clip });
    }
    edit.push({ kind: "music", path: music, start: 0, length: 180, from: 0 });
    const hd = { width: 1280, height: 720 };
    const three = await exportClips(edit, [], hd);
    const two = await exportClips(edit.slice(0, 2), [], hd);
    report("three-minute edit at 720p: memory / two cuts'", three.peak / two.peak, {
      atMost: 1.5,
    });
  }
  report("the whole bench", (performance.now() - started) / 60_000, { unit: "minutes" });
} finally {
  await app.dispose();
}
