import { beforeAll, describe, expect, test } from "vitest";
import { STATIC_TEXT_ASSET_ID, SUBTITLE_GROUP_ASSET_ID } from "../../ui/model/constants";
import { sampleClip, sampleTrack } from "../../ui/model/samples";
import type { ClipLayout, ImportedFontInfo, KivoProject } from "../../ui/model/types";
import { savedProject } from "./support/editor";
import { sharedApp } from "./support/fixture";
import { makeImage } from "./support/media";
import {
  exportedFrames,
  type Frame,
  type InkBox,
  inkBox,
  previewedFrame,
  showFrame,
} from "./support/parity";
import { Preview, projectOfFiles } from "./support/preview";
import { runProgram } from "./support/system";

const app = sharedApp();
const preview = new Preview(app);

const EXPORT = { width: 1920, height: 1080 };
const CASE_MS = 200;
const CASE_FRAMES = 6;
const OUTLINE_PX = 24;
const GREY = app.path("grey.png");
const FULL = { x: 0, y: 0, w: 1, h: 1 };

/** Fonts that users import, whose ascent and descent differ from each other and the default's. */
const FONTS = { z003: "Z003", dejavu: "DejaVu Sans", noto: "Noto Sans CJK SC" };
type FontKey = keyof typeof FONTS;

type TitleCase = [name: string, content: string, font: FontKey | null, style: Partial<ClipLayout>];

const TITLES: TitleCase[] = [
  ["the default font", "Kivo jig 中文", null, {}],
  ["the default font, two lines at the left", "Kivo jig\n中文 Ag", null, { textAlign: "left" }],
  [
    "the default font, tall lines at the right",
    "Hey\njump",
    null,
    { textAlign: "right", lineHeight: 1.8 },
  ],
  ["an imported URW font", "Kivo jig", "z003", {}],
  ["an imported URW font, two lines", "Kivo\njig Ag", "z003", { lineHeight: 1 }],
  ["DejaVu", "Kivo jig", "dejavu", {}],
  ["Noto CJK", "Kivo 中文 jig", "noto", {}],
  ["the default font, small", "Small type, jig", null, { fontSize: 60 }],
  ["a size of 0, which is the default", "Kivo jig", null, { fontSize: 0 }],
];

const CENTRED = TITLES.map(([name, , , style], index) => ({ name, index, style })).filter(
  ({ style }) => !style.textAlign,
);

const WRAPPED =
  "A line of a cue too long for the frame, which the page wraps onto a second line of words";
const CUES = [
  "A cue at the foot",
  "Two lines\nof a cue",
  "Ägypten, jig 中文",
  WRAPPED,
  `Above a wrapped line\n${WRAPPED}`,
];

/** What a case shows, and where its cases start on the one timeline. */
function parityProject(fonts: Record<FontKey, ImportedFontInfo>): KivoProject {
  const titles = TITLES.map(([name, content, font, style], index) =>
    sampleClip(name, index * CASE_MS, CASE_MS, {
      asset_id: STATIC_TEXT_ASSET_ID,
      content,
      layout: {
        x: 0.2,
        y: 0.3,
        w: 0.6,
        h: 0.3,
        fontSize: 150,
        textColor: "#ffffff",
        outlineColor: "#ff0000",
        outlineWidth: OUTLINE_PX,
        ...(font && { fontFamily: fonts[font].family, fontFile: fonts[font].file }),
        ...style,
      },
    }),
  );
  const cuesStart = TITLES.length * CASE_MS;
  const subtitle_items = CUES.map((text, index) => ({
    start_ms: cuesStart + index * CASE_MS,
    end_ms: cuesStart + (index + 1) * CASE_MS,
    text,
  }));
  const cuesLength = CUES.length * CASE_MS;
  const project = projectOfFiles(
    // The shadow of a cue shows only on a picture lighter than it.
    sampleTrack("video", [
      sampleClip("grey", cuesStart, cuesLength, { asset_id: GREY, layout: FULL }),
    ]),
    sampleTrack("text", titles),
    sampleTrack("subtitle", [
      sampleClip("cues", cuesStart, cuesLength, {
        asset_id: SUBTITLE_GROUP_ASSET_ID,
        content: "SRT Subtitles",
        subtitle_items,
      }),
    ]),
  );
  return { ...project, assets: project.assets.map((asset) => ({ ...asset, has_audio: false })) };
}

const caseFrame = (index: number) => index * CASE_FRAMES + 2;
const isWhite = (r: number, g: number, b: number) => Math.min(r, g, b) > 200;
const isRed = (r: number, g: number, b: number) => r > 128 && Math.max(g, b) < 100;

/** In pixels of the export. */
function toExport(box: InkBox): InkBox {
  const [w, h] = [EXPORT.width, EXPORT.height];
  return { left: box.left * w, right: box.right * w, top: box.top * h, bottom: box.bottom * h };
}

/** How far one box reaches past another on each side: a left, right, top and bottom rim. */
const rims = (outer: InkBox, inner: InkBox) => [
  inner.left - outer.left,
  outer.right - inner.right,
  inner.top - outer.top,
  outer.bottom - inner.bottom,
];

const average = (values: number[]) => values.reduce((a, b) => a + b) / values.length;

interface Look {
  glyphs: InkBox;
  outline: number[];
}

function titleLook(frame: Frame): Look {
  const glyphs = toExport(inkBox(frame, isWhite));
  const outlined = toExport(inkBox(frame, (r, g, b) => isWhite(r, g, b) || isRed(r, g, b)));
  return { glyphs, outline: rims(outlined, glyphs) };
}

/**
 * How much the grey is darkened around the glyphs, in grey levels a pixel of the frame, and how far
 * down, in pixels of the export.
 */
function shadeOf({ width, height, rgb }: Frame, glyphs: InkBox) {
  const reach = 40 / EXPORT.height;
  const [top, bottom] = [glyphs.top - reach, glyphs.bottom + reach].map((y) => y * height);
  const [left, right] = [glyphs.left - reach, glyphs.right + reach].map((x) => x * width);
  let [mass, moment] = [0, 0];
  for (let y = Math.floor(top!); y < bottom!; y++) {
    for (let x = Math.floor(left!); x < right!; x++) {
      const pixel = y * width + x;
      const darkening = Math.max(0, 120 - Math.max(rgb[pixel * 3]!, rgb[pixel * 3 + 1]!));
      mass += darkening;
      moment += darkening * y;
    }
  }
  return { perPixel: mass / (width * height), y: (moment / mass / height) * EXPORT.height };
}

interface CueLook {
  glyphs: InkBox;
  shade: ReturnType<typeof shadeOf>;
}

function cueLook(frame: Frame): CueLook {
  const box = inkBox(frame, isWhite);
  return { glyphs: toExport(box), shade: shadeOf(frame, box) };
}

describe.each([
  ["a maximised window", null],
  ["a window of 800 by 600", [800, 600]],
] as const)("in %s, the export draws texts as the preview shows them", (_, windowSize) => {
  let exported: Frame[];
  /** The centred titles, exported from a project in which the page has measured nothing. */
  let unshown: Frame[];
  /** One pixel of the preview, in pixels of the export. */
  let previewPixel: number;

  beforeAll(async () => {
    if (windowSize) await app.resize(...windowSize);
    else await app.maximize();
    await makeImage(GREY, "color=gray:s=320x180");
    const fonts = Object.fromEntries(
      await Promise.all(
        Object.entries(FONTS).map(async ([key, family]) => {
          const sourcePath = String(await runProgram("fc-match", ["-f", "%{file}", family]));
          return [key, await app.invoke<ImportedFontInfo>("import_font_file", { sourcePath })];
        }),
      ),
    ) as Record<FontKey, ImportedFontInfo>;

    const project = parityProject(fonts);
    unshown = await exportedFrames(
      app,
      project,
      EXPORT,
      CENTRED.map(({ index }) => caseFrame(index)),
    );
    await preview.open(project);
    await app.page.waitForFunction(() => document.fonts.status === "loaded");
    const frames = [...TITLES, ...CUES].map((_, index) => caseFrame(index));
    // Showing a text measures it, and the export goes by those measures.
    for (const frame of frames) await showFrame(app, frame);
    exported = await exportedFrames(app, await savedProject(app), EXPORT, frames);
    previewPixel = EXPORT.width / (await preview.viewport()).w;
  });

  /**
   * Some pixels of the export's rounding, and some of the preview's: it rounds a font's ascent and
   * descent to whole pixels at the size shown, and hints the glyphs to its pixels, which is worth
   * a few pixels of the export in a small window.
   */
  const tolerance = (previewPixels: number) => 3 + previewPixels * previewPixel;

  const expectNear = (shown: number, written: number, previewPixels: number, what: string) =>
    expect(Math.abs(shown - written), `${what}: ${shown} shown, ${written} written`).toBeLessThan(
      tolerance(previewPixels),
    );

  const expectAlike = (
    shown: { glyphs: InkBox },
    written: { glyphs: InkBox },
    previewPixels: number,
  ) => {
    for (const side of ["left", "right", "top", "bottom"] as const) {
      expectNear(shown.glyphs[side], written.glyphs[side], previewPixels, `the ${side} edge`);
    }
  };

  test.each(TITLES.map(([name], index) => ({ name, index })))(
    "a title in $name",
    async ({ index }) => {
      await showFrame(app, caseFrame(index));
      const written = titleLook(exported[index]!);
      expect(average(written.outline)).toBeCloseTo(OUTLINE_PX, -0.5);
      const shown = titleLook(await previewedFrame(app));
      expectAlike(shown, written, 2);
      expectNear(average(shown.outline), average(written.outline), 1, "the outline's width");
    },
  );

  // A project written elsewhere, or a text that the playhead has not yet passed, reaches the export
  // without the page's measures. Centred in its box, such a text stands where the preview shows it.
  test.each(CENTRED.map((title, k) => ({ ...title, k })))(
    "a title in $name, exported before the page measured it",
    async ({ index, k }) => {
      await showFrame(app, caseFrame(index));
      expectAlike(titleLook(await previewedFrame(app)), titleLook(unshown[k]!), 2);
    },
  );

  test.each(CUES.map((text, index) => ({ text, index: TITLES.length + index })))(
    "the cue $text",
    async ({ index }) => {
      await showFrame(app, caseFrame(index));
      const [shown, written] = [await previewedFrame(app), exported[index]!].map(cueLook) as [
        CueLook,
        CueLook,
      ];
      // Ten pixels high in the small window.
      expectAlike(shown, written, 3);
      // A soft shadow, as dark, and as far below the glyphs.
      expect(written.shade.perPixel / shown.shade.perPixel).toBeGreaterThan(0.6);
      expect(written.shade.perPixel / shown.shade.perPixel).toBeLessThan(1.6);
      const below = ({ glyphs, shade }: CueLook) => shade.y - (glyphs.top + glyphs.bottom) / 2;
      expectNear(below(shown), below(written), 1.5, "the shadow's drop");
    },
  );
});
