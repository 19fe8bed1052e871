import { expect, test } from "vitest";
import { sharedApp } from "./support/fixture";
import { makeVideo } from "./support/media";
import { childProcesses, waitFor } from "./support/system";

const app = sharedApp();

/** Runs in the page: calls that the core answers, and events that it emits, over the next moments. */
function startWork({ old, video, reload }: { old: string; video: string; reload: boolean }) {
  const projectJson = "x".repeat(200_000);
  for (let call = 0; call < 20; call++) {
    void window.kivo.invoke("project_save_as", { path: old, projectJson }).catch(() => {});
    void window.kivo.invoke("project_open", { path: old }).catch(() => {});
  }
  void window.kivo.invoke("ffmpeg_reverse_video", { inputPath: video }).catch(() => {});
  if (reload) location.reload();
}

async function makeWork({ reload }: { reload: boolean }) {
  const video = await makeVideo(app.path("clip.mp4"), { seconds: 1 });
  return { old: app.path("old.kivo.json"), video, reload };
}

/** Waits for the new page, and shows that each of its calls gets its own answer. */
async function expectNewPageAnswers(path: string) {
  await waitFor("the new page", () =>
    app.page.evaluate(
      () => document.readyState === "complete" && !!document.querySelector("#root *"),
    ),
  );
  const answers = await app.page.evaluate(
    (path) =>
      Promise.all(Array.from({ length: 20 }, () => window.kivo.invoke("project_open", { path }))),
    path,
  );
  expect(answers).toEqual(Array(20).fill("new"));
  expect(app.pageErrors).toEqual([]);
}

/** The web view's page process among the program's descendants, if there is just one. */
function rendererPid() {
  const renderers = childProcesses(app.process.pid!).filter(({ commandLine }) =>
    // The web view may rewrite its command line as one word.
    commandLine.join(" ").includes("--type=renderer"),
  );
  return renderers.length === 1 ? renderers[0]!.pid : undefined;
}

test("no answer meant for the page before a reload reaches the new one", async () => {
  const work = await makeWork({ reload: true });
  const path = app.writeFile("new.kivo.json", "new");
  // Before the bridge told its pages apart, a reload like this went wrong now and then.
  for (let round = 0; round < 8; round++) {
    await app.page.evaluate(startWork, work);
    await expectNewPageAnswers(path);
  }
});

test("the page comes back from each crash of the web view, hearing nothing meant for the one before", async () => {
  const work = await makeWork({ reload: false });
  const path = app.writeFile("new.kivo.json", "new");
  // Now and then the new process starts the page without its script, which the shell then loads
  // again; so this crashes it often enough to meet that.
  for (let round = 0; round < 40; round++) {
    const crashed = await waitFor("the web view's process", rendererPid);
    await app.page.evaluate(startWork, work);
    process.kill(crashed, "SIGKILL");
    await waitFor("a new process", () => (rendererPid() ?? crashed) !== crashed);
    await expectNewPageAnswers(path);
  }
});
