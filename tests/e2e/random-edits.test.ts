import { expect, test } from "vitest";
import { detachAudio, replaceVideo, reverseClip } from "../../ui/model/assetEdits";
import { setSpeedAndDuration } from "../../ui/model/clipEdits";
import { STATIC_TEXT_ASSET_ID } from "../../ui/model/constants";
import { record, redo, startHistory, undo } from "../../ui/model/history";
import { RATIO_OPTIONS } from "../../ui/model/layout";
import { createAsset } from "../../ui/model/media";
import { clipAssetKind, dropMedium, moveClip } from "../../ui/model/moveClip";
import { parseProject } from "../../ui/model/parseProject";
import { allClips, calculateTotalMs, clipEndMs, projectFileText } from "../../ui/model/project";
import {
  english as t,
  sampleInfo,
  sampleItem,
  sampleProject,
  sampleTrack,
} from "../../ui/model/samples";
import { addSubtitleGroup, createSubtitleGroup } from "../../ui/model/subtitles";
import {
  changeCanvasRatio,
  deleteClips,
  splitAtPlayhead,
  toggleTrackFlag,
} from "../../ui/model/timelineEdits";
import { OVERLAP_TOLERANCE_MS, TRACK_KIND_ORDER } from "../../ui/model/tracks";
import { trimClip, trimSource } from "../../ui/model/trim";
import type { KivoProject, WorkItem } from "../../ui/model/types";
import { sharedApp } from "./support/fixture";

const app = sharedApp();

const MEDIA = [
  sampleItem("video"),
  sampleItem("image"),
  sampleItem("audio"),
  sampleItem("text", { id: STATIC_TEXT_ASSET_ID }),
];

function seededDice(seed: number) {
  let state = seed;
  const below = (limit: number) => {
    state = (state * 48_271) % 2_147_483_647;
    return state % limit;
  };
  return { below, pick: <T>(choices: readonly T[]) => choices[below(choices.length)]! };
}

function randomEdit(project: KivoProject, { below, pick }: ReturnType<typeof seededDice>) {
  const { tracks } = project.timeline;
  const place = { dstTrackId: pick(tracks).id, dropMs: below(30_000), t };
  const drop = () => dropMedium(project, { ...place, item: pick(MEDIA) }).project;
  const track = pick(tracks.filter(({ clips }) => clips.length > 0));
  if (!track) return drop();

  const clip = pick(track.clips);
  const clipId = clip.id;
  const info = sampleInfo(100 + below(100_000));
  const asset = createAsset(`asset-${project.assets.length}`, "/media/other.mp4", info);
  const speed = (1 + below(1000)) / 70;
  const edits = [
    drop,
    drop,
    drop,
    () => {
      const existingClipAssetKind = clipAssetKind(project, MEDIA, clipId);
      return moveClip(project, { ...place, clipId, existingClipAssetKind }).project;
    },
    () => {
      const move = { edge: pick(["left", "right"] as const), deltaMs: below(8000) - 4000 };
      const source = trimSource(project, MEDIA, clip);
      return trimClip({ project, clipId, trackId: track.id, ...move, ...source }).project;
    },
    () => splitAtPlayhead(project, below(200_000) / 7, pick([[], [clipId]]), t),
    () => deleteClips(project, [clipId], t).project,
    () => toggleTrackFlag(project, track.id, pick(["locked", "muted", "hidden"] as const)),
    () => changeCanvasRatio(project, pick(RATIO_OPTIONS).value),
    () => {
      const duration_ms = pick([0, Math.round(clip.duration_ms / speed)]);
      return setSpeedAndDuration(project, clipId, { speed, duration_ms }).project;
    },
    () => reverseClip(project, clipId, asset),
    () => detachAudio(project, clipId, asset, t),
    () =>
      replaceVideo(project, clipId, asset, {
        newVideoPath: asset.path,
        newMediaInfo: info,
        newThumbPath: null,
        reuseEffects: pick([true, false]),
        smartFit: false,
        selectionStartMs: below(1000) / 7,
        selectionDurationMs: clip.duration_ms,
        mode: pick(["trim", "fit-full", "preview-short"] as const),
      }),
    () => {
      const group = createSubtitleGroup([{ start_ms: below(900), end_ms: 2000, text: "Hello" }]);
      // No user imports twice within one millisecond, which this test does.
      return addSubtitleGroup(project, { ...group, id: `sub-group-${below(1e9)}` }, t);
    },
  ];
  return pick(edits)();
}

/** Makes any change in place throw. */
function deepFreeze<T>(value: T): T {
  if (typeof value !== "object" || Object.isFrozen(value)) return value;
  Object.values(value as object).forEach(deepFreeze);
  return Object.freeze(value);
}

function brokenRules(project: KivoProject): string[] {
  const { tracks } = project.timeline;
  const clips = allClips(project);
  const gapsOf = (kind: (kind: string) => boolean) =>
    tracks
      .filter((track) => kind(track.kind))
      .flatMap(({ clips }) =>
        clips.map((clip, i) => clip.start_ms - (i > 0 ? clipEndMs(clips[i - 1]!) : 0)),
      );
  const rules = {
    "the main track is packed": gapsOf((kind) => kind === "video").every((gap) => gap === 0),
    "no clips overlap": gapsOf(() => true).every((gap) => gap >= -OVERLAP_TOLERANCE_MS),
    "each kind has one empty track": TRACK_KIND_ORDER.slice(1).every(
      (kind) => tracks.filter((each) => each.kind === kind && !each.clips.length).length === 1,
    ),
    "times are whole milliseconds": clips
      .flatMap((clip) => [clip.start_ms, clip.duration_ms - 1, clip.in_ms])
      .every((ms) => Number.isInteger(ms) && ms >= 0),
    "clip ids are unique": new Set(clips.map(({ id }) => id)).size === clips.length,
  };
  return Object.entries(rules).flatMap(([rule, holds]) => (holds ? [] : rule));
}

test("random edits keep the timeline's rules and give a document that the core accepts", async () => {
  for (let seed = 1; seed <= 40; seed++) {
    const dice = seededDice(seed * 7919);
    const assets = MEDIA.map(({ id, path, mediaInfo }) => createAsset(id, path, mediaInfo));
    let project: KivoProject = { ...sampleProject(sampleTrack("video")), assets };
    let history = startHistory(project);

    for (let step = 0; step < 200; step++) {
      const before = deepFreeze(project);
      project = randomEdit(before, dice);
      expect(brokenRules(project), `seed ${seed}, step ${step}`).toEqual([]);
      history = record(history, project);
      if (projectFileText(project) === projectFileText(before)) continue;
      expect(undo(history).project).toBe(before);
      expect(redo(undo(history)).project).toBe(project);
    }

    const projectJson = projectFileText(project);
    expect(allClips(project).length).toBeGreaterThan(5);
    expect(projectFileText(parseProject(projectJson))).toBe(projectJson);
    const args = { projectJson, projectPath: app.path("random.kivo.json") };
    const work = await app.invoke<WorkItem>("works_upsert_from_project", args);
    expect(work.duration_ms).toBe(calculateTotalMs(project));
  }
});
