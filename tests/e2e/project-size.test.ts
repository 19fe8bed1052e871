import { readFileSync } from "node:fs";
import { expect, test } from "vitest";
import { projectFileText } from "../../ui/model/project";
import { sampleProject } from "../../ui/model/samples";
import { openProject } from "./support/editor";
import { sharedApp } from "./support/fixture";

const app = sharedApp();

/** The most memory that the program, or any process below it, has held so far. */
function peaksBytes(pid: number): number[] {
  const peaks: number[] = [];
  const visit = (id: number) => {
    try {
      const status = readFileSync(`/proc/${id}/status`, "utf8");
      peaks.push(Number(/^VmHWM:\s+(\d+)/m.exec(status)?.[1] ?? 0) * 1024);
      const children = readFileSync(`/proc/${id}/task/${id}/children`, "utf8").trim();
      for (const child of children ? children.split(" ") : []) visit(Number(child));
    } catch {
      // It has just ended.
    }
  };
  visit(pid);
  return peaks;
}

test("a project file above 50 MB is refused with the limit, at no cost, and the open one stays", async () => {
  await openProject(app, { ...sampleProject(), name: "Kept" });
  // A document that any reader takes, but for its size.
  const big = app.writeFile("big.kivo.json", projectFileText(sampleProject()) + " ".repeat(150e6));
  const before = Math.max(...peaksBytes(app.process.pid!));

  await app.click(".top-bar ::-p-text(Open Project)");
  await app.chooseFiles(big);
  await expect
    .poll(() => app.texts(".error-banner"))
    .toEqual([
      "The project is too large to open: 150.0 MB, where a project may have at most 50 MB",
    ]);
  await app.screenshot("/tmp/kivo-project-too-large.png");
  expect(await app.texts(".draft-info-value")).toContain("Kept");
  expect(Math.max(...peaksBytes(app.process.pid!)) - before).toBeLessThan(50e6);
});
