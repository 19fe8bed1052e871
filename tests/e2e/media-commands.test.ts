import { existsSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { describe, expect, test } from "vitest";
import { sharedApp } from "./support/fixture";
import { colorDistance, decodeFrame, makeAudio, makeImage, makeVideo } from "./support/media";
import { runProgram } from "./support/system";

const app = sharedApp();

const RED_THEN_BLUE = "color=red:s=64x48:d=1[a];color=blue:s=64x48:d=1[b];[a][b]concat";
const makeClip = () => makeVideo(app.path("假期 100%d.mp4"), { video: RED_THEN_BLUE });

async function isBlue(path: string) {
  return colorDistance((await decodeFrame(path)).pixel(8, 8), [0, 0, 255]) < 20;
}

/** The events of a reversal and its outcome, in the order in which the page gets them. */
const reverse = (inputPath: string) =>
  app.page.evaluate(async (inputPath) => {
    const heard: [string, unknown][] = [];
    const stops = await Promise.all(
      ["reverse-started", "reverse-completed", "reverse-error"].map((name) =>
        window.kivo.listen(name, ({ payload }) => heard.push([name, payload])),
      ),
    );
    await window.kivo.invoke("ffmpeg_reverse_video", { inputPath }).then(
      (result) => heard.push(["answer", result]),
      (error: unknown) => heard.push(["rejection", error]),
    );
    for (const stop of stops) stop();
    return heard;
  }, inputPath);

describe("media tools", () => {
  test("a video is described, pictured and parted from its sound", async () => {
    const inputPath = await makeClip();
    expect(await app.invoke("ffprobe_version")).toMatch(/^ffprobe version /);
    expect(await app.invoke("probe_media", { path: inputPath })).toMatchObject({
      duration_ms: 2000,
      video: { width: 64, height: 48, fps: 25, channels: null },
      is_image: false,
    });

    const thumbnail = await app.invoke<string>("ffmpeg_extract_thumbnail", { inputPath });
    expect(existsSync(thumbnail)).toBe(true);
    await expect
      .poll(() => app.output)
      .toContain(`[FFmpeg Thumbnail] 缩略图生成成功: ${thumbnail}\n`);
    expect(app.output).toContain(
      `ffmpeg" "-y" "-ss" "00:00:01.000" "-threads" "2" "-i" "${inputPath}" "-vf"`,
    );

    const strip = await app.invoke<{ time_ms: number; thumb_path: string }[]>(
      "ffmpeg_extract_filmstrip_frames",
      { inputPath, frameCount: 2 },
    );
    expect(strip.map((frame) => [frame.time_ms, existsSync(frame.thumb_path)])).toEqual([
      [150, true],
      [1999, true],
    ]);

    const outputDir = app.path("Trip.media/audio");
    expect(await app.invoke("ffmpeg_extract_audio", { inputPath, outputDir })).toMatchObject({
      path: expect.stringContaining(`${outputDir}/假期 100%d_detached_`),
      media_info: { video: null, audio: { codec: "pcm_s16le" } },
    });
  });

  test("a reversal announces its start and its end before it answers", async () => {
    const heard = await reverse(await makeClip());
    const path = heard[1]![1] as string;
    expect(heard).toMatchObject([
      ["reverse-started", null],
      ["reverse-completed", path],
      ["answer", { path, media_info: { path } }],
    ]);
    expect(dirname(path)).toBe(join(app.dataFolder, "reversed"));
    expect(await isBlue(path)).toBe(true);

    expect(await reverse("-version")).toEqual([
      ["reverse-started", null],
      ["reverse-error", "FFmpeg reverse failed (./-version: No such file or directory)"],
      ["rejection", "ffmpeg failed to reverse video (./-version: No such file or directory)"],
    ]);
  });
});

test("works, library and fonts outlast a restart, until they are deleted", async () => {
  const project = await app.invoke<{ project_id: string }>("project_new_default");
  const [projectId, projectJson] = [project.project_id, JSON.stringify(project)];
  const projectPath = app.writeFile("work/Trip.kivo.json", projectJson);
  const cover = readFileSync(await makeImage(app.path("cover.png"), "color=blue:s=64x48"));
  const dataUrl = `data:image/png;base64,${cover.toString("base64")}`;
  const coverPath = await app.invoke<string>("works_save_cover", { projectId, dataUrl });
  const upsert = () =>
    app.invoke("works_upsert_from_project", { projectJson, projectPath, coverPath });
  const work = await upsert();
  const library = await app.invoke<{ id: string }[]>("local_library_add", {
    paths: [await makeAudio(app.path("song.wav"))],
  });
  const installed = String(await runProgram("fc-match", ["-f", "%{file}", "monospace"]));
  const font = await app.invoke<{ id: string }>("import_font_file", {
    sourcePath: app.writeFile("Sample Font.TTF", readFileSync(installed)),
  });
  const lists = () =>
    Promise.all(
      ["works_load", "local_library_load", "list_imported_fonts"].map((name) => app.invoke(name)),
    );

  await app.restart();
  expect(await lists()).toEqual([[work], library, [font]]);
  expect(await isBlue(coverPath)).toBe(true);
  await app.invoke("works_reveal_in_folder", { path: projectPath });
  await expect.poll(() => app.opened()).toEqual([`${dirname(projectPath)}/`]);

  await app.invoke("works_remove", { projectId });
  expect(await app.invoke("works_load")).toEqual([]);
  await upsert();
  await app.invoke("works_delete_project", { projectId });
  await app.invoke("local_library_remove", { ids: [library[0]!.id] });
  await app.invoke("delete_imported_font", { fontId: font.id });
  expect(await lists()).toEqual([[], [], []]);
  expect([projectPath, coverPath].filter(existsSync)).toEqual([]);
});
