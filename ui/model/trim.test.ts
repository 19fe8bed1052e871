import { describe, expect, test } from "vitest";
import { STATIC_TEXT_ASSET_ID, SUBTITLE_GROUP_ASSET_ID } from "./constants";
import { findClip } from "./project";
import { inEnglish, sampleClip, sampleItem, sampleProject, sampleTrack, spansOf } from "./samples";
import { previewTrim, trimClip, type TrimEdge, trimSource } from "./trim";
import type { KivoClip, KivoTrack } from "./types";

const MEDIA = [sampleItem("video"), sampleItem("image")];

/** Trims clip "a" of the track; its video is 10 s long. */
function trim(track: KivoTrack, edge: TrimEdge, deltaMs: number) {
  const project = sampleProject(track);
  const source = trimSource(project, MEDIA, findClip(project, "a")!.clip);
  const result = trimClip({ project, clipId: "a", trackId: track.id, edge, deltaMs, ...source });
  if (!result.committed) expect(result.project).toBe(project);
  return result;
}

describe("the limits of a trim", () => {
  const text = { asset_id: STATIC_TEXT_ASSET_ID, in_ms: 0 };
  const image = { asset_id: "image", in_ms: 0 };
  const subtitles = { asset_id: SUBTITLE_GROUP_ASSET_ID, in_ms: 0, duration_ms: 60_000 };

  // The clip starts at 1000, lasts 2000 and has its in point at 500.
  test.each<[string, Partial<KivoClip>, TrimEdge, number, number[]]>([
    ["a video stops at its first frame", {}, "left", -2000, [500, 2500, 0]],
    ["a video stops at its last frame", {}, "right", 60_000, [1000, 9500, 500]],
    ["200 ms remain at the end", {}, "left", 5000, [2800, 200, 2300]],
    ["200 ms remain at the start", {}, "right", -5000, [1000, 200, 500]],
    ["an image stops at time 0", image, "left", -2000, [0, 3000, 0]],
    ["an image has no end", image, "right", 60_000, [1000, 62_000, 0]],
    ["a text keeps its in point", text, "left", 300, [1300, 1700, 0]],
    ["subtitles can be lengthened again", subtitles, "right", 1000, [1000, 61_000, 0]],
    ["a fast clip skips more source", { speed: 2 }, "left", 400, [1400, 1600, 1300]],
    ["a fast clip reaches its first frame sooner", { speed: 2 }, "left", -900, [750, 2250, 0]],
    ["a fast clip reaches its last frame sooner", { speed: 2 }, "right", 9000, [1000, 4750, 500]],
    ["a slow clip lasts longer", { speed: 0.5 }, "right", 60_000, [1000, 19_000, 500]],
    ["times stay whole", { speed: 0.3 }, "left", 101.4, [1101, 1899, 530]],
    ["an odd speed never passes the end", { speed: 3 }, "right", 9000, [1000, 3166, 500]],
  ])("%s", (_, fields, edge, deltaMs, expected) => {
    const track = sampleTrack("pip", [sampleClip("a", 1000, 2000, { in_ms: 500, ...fields })]);
    const { clip } = findClip(trim(track, edge, deltaMs).project, "a")!;
    expect([clip.start_ms, clip.duration_ms, clip.in_ms]).toEqual(expected);
  });

  test("a clip that a speed-up made very short is not pushed past its source's end", () => {
    const track = sampleTrack("pip", [sampleClip("a", 1000, 100, { speed: 100 })]);
    expect(trim(track, "right", -10).committed).toBe(false);
    expect(trim(track, "left", 10).committed).toBe(false);
  });

  test("a medium that is not probed yet has the length that the project recorded", () => {
    expect(trimSource(sampleProject(), [], sampleClip("a", 0, 1000)).assetDurationMs).toBe(10_000);
  });
});

describe("neighbours", () => {
  const a = (startMs: number) => sampleClip("a", startMs, 2000, { in_ms: 3000 });

  test.each<[TrimEdge, number, number]>([
    ["left", 500, 1500],
    ["left", -500, 2500],
    ["right", -500, 1500],
    ["right", 500, 2500],
  ])("the main track stays packed when the %s edge moves by %i", (edge, deltaMs, durationMs) => {
    const clips = [sampleClip("before", 0, 1000), a(1000), sampleClip("after", 3000, 1000)];
    expect(spansOf(trim(sampleTrack("video", clips), edge, deltaMs).project, "video")).toEqual([
      [0, 1000],
      [1000, durationMs],
      [1000 + durationMs, 1000],
    ]);
  });

  test.each<[TrimEdge, number, number]>([
    ["left", -900, -500],
    ["right", 900, 510],
  ])("elsewhere the %s edge stops at them, as its preview shows", (edge, wantedMs, allowedMs) => {
    const clip = a(1500);
    const clips = [sampleClip("before", 0, 1000), clip, sampleClip("after", 4010, 1000)];
    const track = sampleTrack("pip", clips);
    expect(trim(track, edge, wantedMs).committed).toBe(false);

    const preview = previewTrim(track, clip, { edge, deltaMs: wantedMs, assetDurationMs: 10_000 });
    expect(preview.deltaMs).toBe(allowedMs);
    expect(findClip(trim(track, edge, allowedMs).project, "a")!.clip).toEqual(preview.trimmed);
  });

  test("the first clip of the main track cannot grow to the left, nor a locked one at all", () => {
    expect(trim(sampleTrack("video", [a(0)]), "left", -500).committed).toBe(false);
    const locked = sampleTrack("video", [a(0)], { locked: true, name: "Main" });
    expect(inEnglish(trim(locked, "right", 500).reason)).toBe('Track "Main" is locked');
  });
});
