import { expect, test } from "vitest";
import { sharedApp } from "./support/fixture";
import { makeVideo } from "./support/media";
import { waitFor } from "./support/system";

const app = sharedApp();

/** Runs in the page: calls that the core answers, and events that it emits, over the next moments. */
function workThenReload({ old, video }: { old: string; video: string }) {
  const projectJson = "x".repeat(200_000);
  for (let call = 0; call < 20; call++) {
    void window.kivo.invoke("project_save_as", { path: old, projectJson }).catch(() => {});
    void window.kivo.invoke("project_open", { path: old }).catch(() => {});
  }
  void window.kivo.invoke("ffmpeg_reverse_video", { inputPath: video }).catch(() => {});
  location.reload();
}

test("no answer meant for the page before a reload reaches the new one", async () => {
  const work = {
    old: app.path("old.kivo.json"),
    video: await makeVideo(app.path("clip.mp4"), { seconds: 1 }),
  };
  const path = app.writeFile("new.kivo.json", "new");
  // Before the bridge told its pages apart, a reload like this went wrong now and then.
  for (let round = 0; round < 8; round++) {
    await app.page.evaluate(workThenReload, work);
    await waitFor("the new page", () =>
      app.page.evaluate(
        () => document.readyState === "complete" && !!document.querySelector("#root *"),
      ),
    );
    // Each of the new page's calls gets its own answer.
    const answers = await app.page.evaluate(
      (path) =>
        Promise.all(Array.from({ length: 20 }, () => window.kivo.invoke("project_open", { path }))),
      path,
    );
    expect(answers).toEqual(Array(20).fill("new"));
  }
});
