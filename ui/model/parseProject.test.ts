import { expect, test } from "vitest";
import { MessageError } from "./message";
import { parseProject, withDefaultRatio } from "./parseProject";
import { allClips } from "./project";
import { inEnglish, sampleClip, sampleProject, sampleTrack } from "./samples";

const withTrack = (track: unknown) => ({ ...sampleProject(), timeline: { tracks: [track] } });
const withClip = (fields: object) =>
  withTrack(sampleTrack("video", [{ ...sampleClip("a", 0, 1000), ...fields }]));

/** The text of the message with which the page refuses `json`, in English. */
function refusal(json: unknown) {
  try {
    parseProject(JSON.stringify(json));
  } catch (error) {
    if (error instanceof MessageError) return inEnglish(error.reason);
    throw error;
  }
}

test.each([
  [{}, "project.project_id"],
  [[], "project "],
  [null, "project "],
  [withTrack({ id: "v", kind: "video", name: "Main" }), "tracks[0].clips"],
  [withClip({ start_ms: "0" }), "clips[0].start_ms"],
  [withClip({ content: {} }), "clips[0].content"],
  [withClip({ layout: { x: 0 } }), "layout.y"],
  [withClip({ subtitle_items: [null] }), "subtitle_items[0]"],
])("JSON that is no project is refused, naming the fault (%#)", (json, field) => {
  expect(refusal(json)).toContain(field);
});

test("a file without version and ratio opens, keeps unknown keys and reads null as absent", () => {
  const file = {
    ...withClip({ layout: null, later: [1] }),
    version: undefined,
    canvas_ratio: null,
  };
  const project = withDefaultRatio(parseProject(JSON.stringify(file)));
  expect(project.canvas_ratio).toBe("16:9");
  expect(allClips(project)).toEqual([{ ...sampleClip("a", 0, 1000), later: [1] }]);
});
