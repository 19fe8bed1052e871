import { expect, test } from "vitest";
import { projectFileText } from "../../ui/model/project";
import { sampleProject } from "../../ui/model/samples";
import { peakBytes } from "../bench/support/memory";
import { openProject } from "./support/editor";
import { sharedApp } from "./support/fixture";

const app = sharedApp();

test("a project file above 50 MB is refused with the limit, at no cost, and the open one stays", async () => {
  await openProject(app, { ...sampleProject(), name: "Kept" });
  // A document that any reader takes, but for its size.
  const big = app.writeFile("big.kivo.json", projectFileText(sampleProject()) + " ".repeat(150e6));
  const before = peakBytes(app.process.pid!);

  await app.click(".top-bar ::-p-text(Open Project)");
  await app.chooseFiles(big);
  await expect
    .poll(() => app.texts(".error-banner"))
    .toEqual([
      "The project is too large to open: 150.0 MB, where a project may have at most 50 MB",
    ]);
  await app.screenshot("/tmp/kivo-project-too-large.png");
  expect(await app.texts(".draft-info-value")).toContain("Kept");
  expect(peakBytes(app.process.pid!) - before).toBeLessThan(50e6);
});
