import { describe, expect, test } from "vitest";
import { detachAudio, replaceVideo, reverseClip } from "./assetEdits";
import { setSpeedAndDuration } from "./clipEdits";
import { centredLayout } from "./layout";
import { dropMedium, moveClip } from "./moveClip";
import { allClips, findClip } from "./project";
import {
  english,
  inEnglish,
  sampleClip as clip,
  sampleInfo,
  sampleItem,
  sampleProject,
  sampleTrack as track,
  spansOf,
} from "./samples";
import { changeCanvasRatio, deleteClips, splitAtPlayhead } from "./timelineEdits";
import { normalizeTracks } from "./tracks";
import type { KivoProject, ReplaceMode, TrackKind } from "./types";

const clipOf = (project: KivoProject, id: string) => findClip(project, id)!.clip;
const twoClips = (kind: TrackKind = "video", fields = {}) =>
  track(kind, [clip("a", 0, 2000), clip("b", 2000, 1000)], fields);
const asset = (duration_ms: number) => ({ id: "new", path: "/new", added_at_ms: 1, duration_ms });

test("tracks are renumbered with one empty track last, and unknown kinds are kept", () => {
  const tracks = normalizeTracks(
    [
      track("effects" as TrackKind, [clip("x", 0, 1)]),
      track("music", [clip("a", 0, 1)], { id: "third", name: "Music 3" }),
      track("music", [], { id: "first", name: "Music 1" }),
      track("music", [], { id: "second", name: "Music 2" }),
    ],
    english,
  );
  const music = tracks.filter(({ kind }) => kind === "music").map(({ id, name }) => [id, name]);
  expect(music).toEqual([
    ["third", "Music 1"],
    ["first", "Music 2"],
  ]);
  expect(tracks.at(-1)?.id).toBe("effects");
});

describe("dropping and moving", () => {
  test.each([
    [2400, 1],
    [2600, 2],
    [0, 0],
    [9000, 2],
  ])("a drop at %i ms becomes clip %i of the main track", (dropMs, index) => {
    const item = sampleItem("image");
    const { project } = dropMedium(sampleProject(twoClips()), {
      item,
      dstTrackId: "video",
      dropMs,
      t: english,
    });
    expect(allClips(project)[index]).toMatchObject({ asset_id: "image", duration_ms: 3000 });
  });

  test("a picture is fitted to the project's canvas, at half size as picture in picture", () => {
    const portrait = { ...sampleProject(track("video"), track("pip")), canvas_ratio: "9:16" };
    const layoutOn = (dstTrackId: string) =>
      allClips(
        dropMedium(portrait, { item: sampleItem("video"), dstTrackId, dropMs: 0, t: english })
          .project,
      )[0]?.layout;
    expect(layoutOn("video")).toEqual(centredLayout(1, 0.31640625));
    expect(layoutOn("pip")).toEqual(centredLayout(0.5, 0.158203125));
  });

  test("a clip may touch its neighbour within a millisecond, and leaves no gap behind", () => {
    const before = sampleProject(twoClips(), track("pip", [clip("p", 0, 1000)]));
    const { project } = moveClip(before, {
      clipId: "a",
      dstTrackId: "pip",
      dropMs: 999,
      t: english,
    });
    expect(spansOf(project, "video")).toEqual([[0, 1000]]);
    expect(clipOf(project, "a").start_ms).toBe(999);
  });

  test.each([
    ["pip", {}, {}, "The target position is already occupied."],
    ["pip", {}, { locked: true }, 'Track "Picture in Picture 1" is locked'],
    ["pip", { locked: true }, {}, 'Source track "video" is locked'],
    ["music", {}, {}, "This track does not support this asset type."],
  ] as const)("a move to %s is refused (%j, %j)", (kind, source, target, reason) => {
    const project = sampleProject(
      twoClips("video", source),
      track(kind, [clip("p", 0, 1000)], target),
    );
    const request = { clipId: "a", dstTrackId: kind, dropMs: 998, t: english };
    const result = moveClip(project, { ...request, existingClipAssetKind: "video" });
    expect(inEnglish(result.reason)).toBe(reason);
    expect(result.project).toBe(project);
  });
});

describe("splitting and deleting", () => {
  test("a split of a sped-up clip continues at the same source frame", () => {
    const before = sampleProject(track("video", [clip("a", 0, 3000, { in_ms: 500, speed: 2 })]));
    const [, right] = allClips(splitAtPlayhead(before, 1017, [], english));
    expect(right).toMatchObject({ start_ms: 1033, duration_ms: 1967, in_ms: 2566, speed: 2 });
  });

  test.each([
    [1000, [], ["video"]],
    [1000, ["p", "m"], ["pip"]],
    [150, [], []],
    [2000, [], []],
  ])("a split at %i ms with %j selected cuts %j", (playheadMs, selected, cut) => {
    const before = sampleProject(
      track("video", [clip("a", 0, 2000)]),
      track("pip", [clip("p", 0, 2000)], { hidden: true }),
      track("music", [clip("m", 0, 2000)], { locked: true }),
    );
    const { tracks } = splitAtPlayhead(before, playheadMs, selected, english).timeline;
    expect(tracks.filter(({ clips }) => clips.length > 1).map(({ id }) => id)).toEqual(cut);
  });

  test("one clip on a locked track keeps the whole selection from being deleted", () => {
    const project = sampleProject(
      twoClips(),
      track("music", [clip("m", 0, 500)], { locked: true }),
    );
    const { reason, ...result } = deleteClips(project, ["a", "m"], english);
    expect(result).toEqual({ project, committed: false });
    expect(inEnglish(reason)).toBe('Track "Music 1" is locked');
  });
});

describe("changing a clip", () => {
  test("a new length repacks the main track and is at least one frame", () => {
    const change = { speed: 100, duration_ms: 0 };
    const { project } = setSpeedAndDuration(sampleProject(twoClips()), "a", change);
    expect(spansOf(project, "video")?.flat()).toEqual([0, 33, 33, 1000]);
  });

  test("on other tracks a clip is not slowed down into its neighbour", () => {
    const project = sampleProject(twoClips("pip"));
    const result = setSpeedAndDuration(project, "a", { speed: 0.5, duration_ms: 4000 });
    expect(result).toMatchObject({ committed: false, reason: { key: "track.reason.occupied" } });
  });

  test.each<[ReplaceMode, number, object]>([
    ["trim", 9000, { in_ms: 1234, duration_ms: 2000, speed: 1 }],
    ["fit-full", 20_000, { in_ms: 0, duration_ms: 2000, speed: 10 }],
    ["fit-full", 80_000, { in_ms: 0, duration_ms: 5000, speed: 16 }],
    ["preview-short", 700, { in_ms: 0, duration_ms: 700, speed: 1 }],
  ])("replacing in mode %s by a video of %i ms", (mode, sourceMs, timing) => {
    const square = { ...sampleProject(twoClips()), canvas_ratio: "1:1" };
    const project = replaceVideo(square, "a", asset(sourceMs), {
      newVideoPath: "/new",
      newMediaInfo: sampleInfo(sourceMs, 200, 100),
      newThumbPath: null,
      reuseEffects: false,
      smartFit: false,
      selectionStartMs: 1234.4,
      selectionDurationMs: 2000,
      mode,
    });
    const replaced = clipOf(project, "a");
    expect(replaced).toMatchObject({ ...timing, asset_id: "new", layout: centredLayout(1, 0.5) });
    expect(clipOf(project, "b").start_ms).toBe(replaced.duration_ms);
  });

  test("a reversed clip shows the same stretch, and detached sound stays in step", () => {
    const timing = { start_ms: 500, duration_ms: 1500, in_ms: 1000, speed: 2 };
    const project = sampleProject(track("pip", [clip("a", 0, 0, timing)]));
    expect(clipOf(reverseClip(project, "a", asset(10_000)), "a").in_ms).toBe(6000);

    const detached = detachAudio(project, "a", asset(10_000), english);
    const source = clipOf(detached, "a");
    expect(source.source_audio_enabled).toBe(false);
    expect(findClip(detached, source.detached_audio_clip_id!)).toMatchObject({
      clip: { ...timing, asset_id: "new" },
      track: { kind: "music" },
    });
  });

  test("a ratio change refits pictures, leaves texts, and can be turned back", () => {
    const layout = centredLayout(1, 1);
    const wide = sampleProject(
      track("video", [clip("a", 0, 1000, { layout })]),
      track("text", [clip("t", 0, 1000, { layout })]),
    );
    const tall = changeCanvasRatio(wide, "9:16");
    expect(clipOf(tall, "a").layout).toMatchObject({ x: 0, y: 0.341796875, w: 1, h: 0.31640625 });
    expect(clipOf(tall, "t").layout).toBe(layout);
    expect(clipOf(changeCanvasRatio(tall, "16:9"), "a").layout).toEqual(layout);
  });
});
