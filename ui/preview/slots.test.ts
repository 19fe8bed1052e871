import { expect, test } from "vitest";
import { sampleClip as clip, sampleProject, sampleTrack as track } from "../model/samples";
import type { KivoProject, KivoTrack } from "../model/types";
import { collectActiveClips } from "./activeClips";
import { assignSlots } from "./slots";

const FILES = { a: "/a.mp4", b: "/b.mp4", c: "/c.mp4", still: "/still.webp", song: "/song.mp3" };

const projectOf = (...tracks: KivoTrack[]): KivoProject => ({
  ...sampleProject(),
  assets: Object.entries(FILES).map(([id, path]) => ({ id, path, added_at_ms: 0 })),
  timeline: { tracks },
});

const of = (asset_id: string, startMs = 0, id = asset_id) => clip(id, startMs, 1000, { asset_id });

class FakeSlot {
  currentClipId: string | null = null;
  currentAssetPath: string | null = null;
  release() {
    this.currentClipId = this.currentAssetPath = null;
  }
}

/** The clip in each of two video slots after each of `times`. */
function slotsAt(project: KivoProject, times: number[], lookAheadMs = 0) {
  const slots = [new FakeSlot(), new FakeSlot()];
  return times.map((timeMs) => {
    const { video } = collectActiveClips(project, timeMs, lookAheadMs);
    for (const [slot, entry] of assignSlots(slots, video)) {
      Object.assign(slot, { currentClipId: entry.clip.id, currentAssetPath: entry.assetPath });
    }
    return slots.map((slot) => slot.currentClipId);
  });
}

test("clips go to the pool of their kind; hidden tracks and lost assets go nowhere", () => {
  const project = projectOf(
    track("video", [of("a"), of("b")]),
    track("pip", [of("still")]),
    track("pip", [of("c")], { hidden: true }),
    track("pip", [of("lost")]),
    track("voice", [of("song")], { muted: true }),
  );
  const pools = Object.values(collectActiveClips(project, 0, 0));
  expect(pools.map((pool) => pool.map((entry) => entry.clip.id))).toEqual([
    ["a"],
    ["still"],
    ["song"],
  ]);
});

test("a playing clip keeps its slot through a cut below it, and surplus tracks wait", () => {
  const project = projectOf(
    track("video", [of("a", 500), of("b", 1500)]),
    track("pip", [clip("long", 0, 3000, { asset_id: "c" })]),
    track("pip", [of("a", 600, "surplus")]),
  );
  expect(slotsAt(project, [0, 700, 1500, 3000])).toEqual([
    ["long", null],
    ["long", "a"],
    ["long", "b"],
    [null, null],
  ]);
});

test("the next clip is cued in a spare slot, and a seek within one file stays in its slot", () => {
  const project = projectOf(track("video", [of("a"), of("b", 1000), of("b", 2000, "b2")]));
  expect(slotsAt(project, [0, 800, 1000], 300)).toEqual([
    ["a", null],
    ["a", "b"],
    [null, "b"],
  ]);
  expect(slotsAt(project, [1000, 2000])).toEqual([
    ["b", null],
    ["b2", null],
  ]);
});
