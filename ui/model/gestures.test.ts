import { describe, expect, test } from "vitest";
import { draggedDurationMs, dropTargetAt, pullEdge } from "./gestures";
import { sampleClip, sampleInfo, sampleItem, sampleProject, sampleTrack } from "./samples";
import { snapToTargets } from "./snap";
import type { DragPayload, MediaItem } from "./types";

const own = sampleClip("own", 20_000, 1000);
const offFrame = sampleClip("off-frame", 30_000, 2010);
const music = sampleTrack("music", [sampleClip("other", 5000, 2000), own, offFrame]);
// At this scale a drag snaps within 100 ms and a trim within 40 ms.
const scene = { project: sampleProject(music), pixelsPerMs: 0.1, playheadMs: 12_000 };

describe("where a drag lands", () => {
  const data = { clipId: "own", srcTrackId: "music", srcStartMs: 20_000, durationMs: 1000 };

  test.each([
    ["on a frame when nothing is near", 9010, 9000, null],
    ["not before time 0", -4000, 0, 0],
    ["with its start at a clip's end", 7090, 7000, 7000],
    ["with its end at a clip's start", 3950, 4000, 5000],
    ["unsnapped just out of reach", 7130, 7133, null],
    ["at the playhead", 11_940, 12_000, 12_000],
    ["never at its own edges", 20_060, 20_067, null],
    ["flush with a clip that ends between two frames", 32_050, 32_010, 32_010],
  ])("%s", (_, wantedMs, snappedStartMs, snapMs) => {
    const target = dropTargetAt({ type: "clip", data }, "music", wantedMs * 0.1, scene);
    expect(target).toEqual({ trackId: "music", snappedStartMs, snapMs });
  });

  test("the nearer of two snapping ends decides, and the start when they are equally near", () => {
    const long: DragPayload = { type: "clip", data: { ...data, durationMs: 4900 } };
    const snapAt = (ms: number) => dropTargetAt(long, "music", ms * 0.1, scene).snapMs;
    expect([7040, 7050, 7060].map(snapAt)).toEqual([7000, 7000, 12_000]);
  });

  test("the playhead wins a tie with a clip's edge", () => {
    expect(snapToTargets(7050, 10, { ...scene, playheadMs: 7100 }).snapTargetMs).toBe(7100);
  });

  test("a medium is as long as the clip it will become", () => {
    const lengthOf = (item: MediaItem) => draggedDurationMs({ type: "asset", data: item });
    expect(lengthOf(sampleItem("video"))).toBe(10_000);
    expect(lengthOf(sampleItem("audio", { mediaInfo: null }))).toBe(5000);
    // A JPEG is probed as a video of one frame.
    expect(lengthOf(sampleItem("image", { mediaInfo: sampleInfo(40) }))).toBe(3000);
  });
});

test("a pulled edge snaps and lands on a frame; one that is only pressed stays", () => {
  const move = { edge: "right", assetDurationMs: 10_000 } as const;
  const near = { ...scene, playheadMs: 33_000 };
  const lengthAfter = (px: number) => pullEdge(music, offFrame, move, px, near).trimmed.duration_ms;
  expect([0, 50, 93, 96].map(lengthAfter)).toEqual([2010, 2500, 2933, 3000]);
});
