import { expect, test } from "vitest";
import shared from "./soundPresets.json";
import { SOUND_PRESETS } from "./soundPresets";

test("the page offers the sound presets that the export's tests hold the export to", () => {
  expect(SOUND_PRESETS).toEqual(shared);
});
