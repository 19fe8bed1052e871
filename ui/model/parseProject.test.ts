import { describe, expect, test } from "vitest";
import table from "../../tests/documents/projects.json";
import { MessageError } from "./message";
import { PROJECT_RECORDS, parseProject, withDefaultRatio } from "./parseProject";
import { allClips } from "./project";
import { inEnglish, sampleClip, sampleProject, sampleTrack } from "./samples";

// The same table drives the core's reader test, so the page opens what the core can save.

/** The text of the message with which the page refuses `text`, in English. */
function refusal(text: string) {
  try {
    parseProject(text);
  } catch (error) {
    if (error instanceof MessageError) return inEnglish(error.reason);
    if (error instanceof SyntaxError) return error.message;
    throw error;
  }
}

type Json = null | boolean | number | string | Json[] | { [key: string]: Json };

const MARK = "@@case@@";

/** The document with `json` at `at`, or without that key; as the core's test builds it. */
function caseText(at: string, json: string | undefined) {
  if (at === "") return json ?? "";
  const document = structuredClone(table.document) as Json;
  const keys = at.split(".");
  const last = keys.pop()!;
  const parent = keys.reduce((node, key) => (node as Record<string, Json>)[key]!, document) as
    Record<string, Json> | Json[];
  if (json === undefined) Reflect.deleteProperty(parent, last);
  else (parent as Record<string, Json>)[last] = MARK;
  return JSON.stringify(document).replace(JSON.stringify(MARK), json ?? "");
}

describe("a project document", () => {
  test.each(table.cases.map((entry) => [entry.why, entry] as const))(
    "%s: the page does as the core does",
    (_, { at, json, accepted }) => {
      const refused = refusal(caseText(at, json));
      if (accepted) expect(refused).toBeUndefined();
      else expect(refused).toMatch(/not a Kivo project|JSON/);
    },
  );

  test("has the core's records, each field with its type and presence, in declared order", () => {
    const ours = Object.fromEntries(
      Object.entries(PROJECT_RECORDS).map(([name, fields]) => [
        name,
        Object.entries(fields).map(([key, { type, presence }]) => [key, type, presence]),
      ]),
    );
    expect(ours).toEqual(table.records);
  });

  test("of the table sets every field of every record somewhere", () => {
    const records: Record<string, string[][]> = table.records;
    const seen = new Set<string>();
    const visit = (type: string, value: Json | undefined) => {
      if (type.startsWith("[")) {
        for (const entry of value as Json[]) visit(type.slice(1, -1), entry);
      } else if (type in records) {
        for (const [key = "", fieldType = ""] of records[type]!) {
          const field = (value as Record<string, Json>)[key];
          if (field === undefined) continue;
          seen.add(`${type}.${key}`);
          visit(fieldType, field);
        }
      }
    };
    visit("KivoProject", table.document as Json);
    const all = Object.entries(records).flatMap(([name, fields]) =>
      fields.map(([key]) => `${name}.${key}`),
    );
    expect(all.filter((field) => !seen.has(field))).toEqual([]);
  });
});

const withClip = (fields: object) => ({
  ...sampleProject(sampleTrack("video", [{ ...sampleClip("a", 0, 1000), ...fields }])),
  canvas_ratio: null,
});

test("a refusal names the faulty field", () => {
  expect(refusal(JSON.stringify(withClip({ start_ms: 1.5 })))).toContain(
    "project.timeline.tracks[0].clips[0].start_ms",
  );
  expect(refusal('{"version": 1.0}')).toContain("project.version");
});

test('a project keeps unknown keys, "__proto__" too, and reads null as absent', () => {
  const file = JSON.stringify(withClip({ layout: null, later: [1] }));
  const project = parseProject(file.replace('"later"', '"__proto__":{"a":1},"later"'));
  expect(withDefaultRatio(project).canvas_ratio).toBe("16:9");
  const [clip] = allClips(project);
  expect(Object.getPrototypeOf(clip)).toBe(Object.prototype);
  expect(JSON.stringify(clip)).toBe(
    JSON.stringify(sampleClip("a", 0, 1000)).replace(/}$/, ',"__proto__":{"a":1},"later":[1]}'),
  );
});

test("a record given as the list of its fields opens as the object", () => {
  const track = ["t", "pip", "PiP", false, true, false, []];
  const project = parseProject(
    JSON.stringify({ ...sampleProject(), timeline: { tracks: [track] } }),
  );
  expect(project.timeline.tracks).toEqual([
    { id: "t", kind: "pip", name: "PiP", locked: false, muted: true, hidden: false, clips: [] },
  ]);
});
