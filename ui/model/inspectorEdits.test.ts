import { describe, expect, test } from "vitest";
import { FALLBACK_TEXT_BOX } from "./constants";
import { mediaAudioDirForProject } from "./detachedAudio";
import {
  formatWithStepDecimals,
  parseLeadingNumber,
  parseNumberWithin,
  roundToStepDecimals,
} from "./numberText";
import { sampleClip, sampleProject } from "./samples";
import { timingForDuration, timingForSpeed } from "./speed";
import { importedFontOf, patchTextLayout, resizeStaticText } from "./textEdits";
import { createTransformActions, displayedDegrees, scaledToWidth } from "./transform";
import type { ClipLayout } from "./types";

const closeTo = (values: Record<string, number>) =>
  Object.fromEntries(Object.entries(values).map(([key, value]) => [key, expect.closeTo(value, 6)]));

describe("speed and duration", () => {
  const project = sampleProject();
  // The sample's source lasts 10 s, and its rate is 30 frames a second.
  const clipAt = (startMs: number, ms: number, fields = {}) =>
    sampleClip("a", startMs, ms, { asset_id: "video", ...fields });

  test.each([
    [0, 10_000, 1, 2, { speed: 2, duration_ms: 5000 }],
    [0, 5000, 2, 0.5, { speed: 0.5, duration_ms: 20_000 }],
    [0, 2500, 1, 2, { speed: 2, duration_ms: 1267 }],
    [0, 2500, 1, 3, { speed: 3, duration_ms: 833 }],
    [1000, 2500, 1, 0.7, { speed: 0.7, duration_ms: 3567 }],
    [1033, 3000, 1, 1.3, { speed: 1.3, duration_ms: 2300 }],
  ])("%i ms + %i ms at %fx set to %fx ends on a frame", (startMs, ms, speed, wanted, timing) => {
    expect(timingForSpeed(project, clipAt(startMs, ms, { speed }), wanted)).toEqual(timing);
  });

  test.each([
    // The speed that plays the same stretch of source in the least length is taken instead.
    [0, 4000, 1, 999.99, { speed: 20, duration_ms: 200 }],
    [0, 10_000, 1, 5000, { speed: 50, duration_ms: 200 }],
    [0, 600, 2, 100, { speed: 6, duration_ms: 200 }],
    // Already shorter, the clip is brought up to the least length.
    [0, 100, 1, 3, { speed: 0.5, duration_ms: 200 }],
    // The least length ends on the first frame after it when the start lies between frames.
    [1049, 4000, 1, 100, { speed: 4000 / 218, duration_ms: 218 }],
  ])("%i ms + %i ms at %fx set to %fx keeps 200 ms", (startMs, ms, speed, wanted, timing) => {
    expect(timingForSpeed(project, clipAt(startMs, ms, { speed }), wanted)).toEqual(timing);
  });

  test("a clip that plays its source to the end ends on the frame below, not past the source", () => {
    // 1250 ms lie halfway between two frames; 1267 ms at 2x would need 10,034 ms of 10 s.
    const clip = clipAt(0, 2500, { in_ms: 7500 });
    expect(timingForSpeed(project, clip, 2)).toEqual({ speed: 2, duration_ms: 1233 });
  });

  test.each([
    [10_000, 1000, { speed: 10, duration_ms: 1000 }],
    [10_000, 50, { speed: 50, duration_ms: 200 }],
    [1700, 0, { speed: 8.5, duration_ms: 200 }],
    [30_000, 200, { speed: 100, duration_ms: 200 }],
    [1000, 200_000, { speed: 0.01, duration_ms: 200_000 }],
    [3000, 1250, { speed: 3000 / 1267, duration_ms: 1267 }],
  ])("%i ms set to %i ms keeps 200 ms and a possible speed", (ms, wantedMs, timing) => {
    expect(timingForDuration(project, clipAt(0, ms), wantedMs)).toEqual(timing);
  });
});

describe("transform buttons", () => {
  type Action = keyof ReturnType<typeof createTransformActions>;
  const start: ClipLayout = { x: 0.1, y: 0.2, w: 0.5, h: 0.3, rotation: 1, opacity: 0.5 };

  function after(actions: Action[], layout = start, aspect = 16 / 9) {
    const update = (patch: Partial<ClipLayout>) => void (layout = { ...layout, ...patch });
    for (const action of actions) {
      createTransformActions(layout, update, () => ({ srcW: 4, srcH: 3 }), aspect)[action]();
    }
    return layout;
  }

  test("fit and fill start afresh, stretch keeps rotation, opacity and mirroring", () => {
    const upright = { rotation: 0, opacity: 1, scaleX: 1, scaleY: 1 };
    expect(after(["handleFlipHorizontal", "handleFitToCanvas"])).toEqual(
      closeTo({ x: 0.125, y: 0, w: 0.75, h: 1, ...upright }),
    );
    expect(after(["handleFillCanvas"], start, 1)).toEqual(
      closeTo({ x: -1 / 6, y: 0, w: 4 / 3, h: 1, ...upright }),
    );
    const stretched = after(["handleFlipVertical", "handleStretchToCanvas"]);
    expect(stretched).toEqual({ ...start, x: 0, y: 0, w: 1, h: 1, scaleY: -1 });
  });

  test("four turns, or two flips, lead back exactly", () => {
    const turn = "handleRotate";
    expect(after([turn, turn, turn, turn], { ...start, rotation: 0 }).rotation).toBe(0);
    expect(after(["handleFlipHorizontal", "handleFlipHorizontal"]).scaleX).toBe(1);
    expect(displayedDegrees(-Math.PI / 2)).toBe(270);
  });

  test("scaling keeps the box's shape", () => {
    expect(scaledToWidth(start, 1)).toEqual({ w: 1, h: 0.6 });
  });
});

describe("text style", () => {
  test.each([
    [100, { fontSize: 100, x: 0.1, y: 0.3, w: 0.8, h: 0.4 }],
    [500, { fontSize: 200, x: -0.3, y: 0.1, w: 1.6, h: 0.8 }],
    [0, { fontSize: 10, x: 0.46, y: 0.48, w: 0.08, h: 0.04 }],
  ])("size %i scales the box about its centre", (size, box) => {
    expect(resizeStaticText(FALLBACK_TEXT_BOX, size)).toEqual({ ...closeTo(box), autoSize: false });
  });

  test("vertical text loses its rotation and takes no new one", () => {
    const turned = { ...FALLBACK_TEXT_BOX, rotation: 1 };
    const vertical = patchTextLayout(turned, { textAlign: "vertical-left" }, 360);
    expect(vertical).toMatchObject({ rotation: 0, referenceHeight: 360 });
    expect(patchTextLayout(vertical, { rotation: 2 }).rotation).toBe(0);
    expect(patchTextLayout(turned, { textAlign: "left" }).rotation).toBe(1);
  });

  test("a font is recognised by its file before its family", () => {
    const fonts = ["a", "b"].map((id) => ({ id, family: "Serif", file: `${id}.ttf` }));
    const idOf = (fontFamily: string, fontFile: string) =>
      importedFontOf({ ...FALLBACK_TEXT_BOX, fontFamily, fontFile }, fonts)?.id;
    expect(idOf("Serif", "b.ttf")).toBe("b");
    expect(idOf("Serif", "gone.ttf")).toBe("a");
    expect(idOf("Sans", "gone.ttf")).toBeUndefined();
  });
});

test("a typed number counts by its leading digits, and past a bound as that bound", () => {
  const texts = ["7abc", "10", "10.04", "-1", "9999", "", " ", "-", "abc", "Infinity"];
  const numbers = texts.map((text) => parseNumberWithin(text, 0, 10));
  expect(numbers).toEqual([7, 10, 10, 0, 10, ...Array(5).fill(null)]);
  expect(parseLeadingNumber("1e308")).toBeNull();
  expect(roundToStepDecimals(0.2 + 0.1, 0.1)).toBe(0.3);
  expect([formatWithStepDecimals(9.96, 0.1), formatWithStepDecimals(12.5, 1)]).toEqual([
    "10.0",
    "13",
  ]);
});

test.each([
  ["D:\\work\\trip.kivo.json", "D:/work/trip.media/audio"],
  ["/home/me/trip.json", "/home/me/trip.json.media/audio"],
  ["trip.kivo.json", "./trip.media/audio"],
])("sound detached in %s goes to %s", (projectPath, folder) => {
  expect(mediaAudioDirForProject(projectPath)).toBe(folder);
});
