import { execFileSync } from "node:child_process";
import { rmSync } from "node:fs";
import { beforeEach, expect, test } from "vitest";
import { sampleProject } from "../../ui/model/samples";
import type { WorkItem } from "../../ui/model/types";
import { showTab } from "./support/assets";
import { openProject } from "./support/editor";
import { sharedApp } from "./support/fixture";
import { waitFor } from "./support/system";

const app = sharedApp({ maximized: true });
beforeEach(() => app.reload());

const banner = async () => (await app.texts(".error-banner")).join();
const projectName = async () => (await app.texts(".draft-info-value"))[0];

function makePipe(name: string) {
  const path = app.path(name);
  rmSync(path, { force: true });
  execFileSync("mkfifo", [path]);
  return path;
}

test("a named pipe or a device chosen as the project is refused at once", async () => {
  for (const path of [makePipe("waiting.kivo.json"), "/dev/zero"]) {
    await app.click(".top-bar ::-p-text(Open Project)");
    await app.chooseFiles(path);
    await expect.poll(banner).toBe("Not a regular file");
    await app.reload();
  }
  await app.click(".top-bar ::-p-text(New Project)");
  await expect.poll(projectName).toBe("Untitled Project");
  await expect.poll(banner).toBe("");
});

test("a work whose file has become a named pipe is refused when it is opened", async () => {
  await openProject(app, { ...sampleProject(), name: "Piped" });
  // The page lists an opened project among the works once it has opened it.
  const work = await waitFor(
    "the work",
    async () => (await app.invoke<WorkItem[]>("works_load"))[0],
  );
  await app.click(".top-bar ::-p-text(New Project)");
  await expect.poll(projectName).toBe("Untitled Project");
  rmSync(work.project_path);
  execFileSync("mkfifo", [work.project_path]);

  await showTab(app, "Works");
  await app.click(".work-row .work-actions ::-p-text(Edit)");
  await expect.poll(banner).toBe("Not a regular file");
  expect(await projectName()).toBe("Untitled Project");
});
