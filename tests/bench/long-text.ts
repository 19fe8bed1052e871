// Opening a project whose title is long: the page's longest task, in which it answers no input, and
// the time until the whole title is measured, for three lengths of title. Both should grow with the
// length, not with its square.

import { App } from "../e2e/support/app";
import { boxWidth, titleTrack, watchPauses, wordsOfLength } from "../e2e/support/longText";
import { projectOfFiles } from "../e2e/support/preview";
import { waitFor } from "../e2e/support/system";
import { report } from "./support/report";

/** Wider than the box of any title before it is measured, narrower than 10,000 measured characters. */
const MEASURED_BOX_PX = 20_000;

async function open(characters: number) {
  await app.reload();
  const project = projectOfFiles(titleTrack("title", wordsOfLength(characters)));
  const file = app.writeFile(`${characters}.kivo.json`, JSON.stringify(project));
  const pauses = await watchPauses(app);
  const startMs = performance.now();
  await app.click(".top-bar ::-p-text(Open Project)");
  await app.chooseFiles(file);
  const isMeasured = async () => (await boxWidth(app, 0)) > MEASURED_BOX_PX;
  await waitFor("the measured title", isMeasured, 600_000);
  return { measuredMs: performance.now() - startMs, longestTaskMs: await pauses() };
}

const app = await App.launch({ maximized: true });
try {
  const lengths = [10_000, 100_000, 1_000_000];
  const figures = [];
  for (const characters of lengths) {
    const figure = await open(characters);
    figures.push(figure);
    const name = `${characters.toLocaleString("en")} characters`;
    report(`${name}: longest task while it opens`, figure.longestTaskMs, { unit: "ms" });
    report(`${name}: until it is measured`, figure.measuredMs, { unit: "ms" });
  }
  const [, tenth, whole] = figures;
  // Ten times the text: ten times the work, where measuring each character apart gave a hundred.
  report(
    "longest task, 1,000,000 / 100,000 characters",
    whole!.longestTaskMs / tenth!.longestTaskMs,
    {
      atMost: 20,
    },
  );
  report("until measured, 1,000,000 / 100,000 characters", whole!.measuredMs / tenth!.measuredMs, {
    atMost: 20,
  });
} finally {
  await app.dispose();
}
