import { beforeEach, expect, test } from "vitest";
import { projectFileText } from "../../ui/model/project";
import { sampleClip, sampleProject, sampleTrack } from "../../ui/model/samples";
import type { KivoProject } from "../../ui/model/types";
import { openProject, savedProject } from "./support/editor";
import { sharedApp } from "./support/fixture";

const app = sharedApp();
beforeEach(() => app.reload());

const banner = async () => (await app.texts(".error-banner")).join();
const project = (clipFields = {}, trackFields = {}) =>
  sampleProject(sampleTrack("video", [sampleClip("a", 0, 4000, clipFields)], trackFields));

test("a document that the core would refuse is refused in the banner, and the open project stays", async () => {
  await openProject(app, project());
  const refused: [object, string][] = [
    [project({ duration_ms: 1999.5 }), "project.timeline.tracks[0].clips[0].duration_ms"],
    [project({}, { locked: "no" }), "project.timeline.tracks[0].locked"],
    [{ ...project(), version: undefined }, "project.version"],
  ];
  for (const [document, field] of refused) {
    await app.click(".top-bar ::-p-text(Open Project)");
    const text = projectFileText(document as KivoProject);
    await app.chooseFiles(app.writeFile("refused.kivo.json", text));
    await expect.poll(banner).toContain(`not a Kivo project (${field} is`);
  }

  // What stays open can still be saved, which a refused document could not have been.
  const saved = await savedProject(app);
  expect(saved.timeline.tracks[0]!.clips).toMatchObject([{ id: "a", duration_ms: 4000 }]);
  await expect.poll(banner).toBe("");
});
