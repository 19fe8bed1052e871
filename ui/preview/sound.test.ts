import { readFileSync } from "node:fs";
import { runInNewContext } from "node:vm";
import { expect, test } from "vitest";
import { DEFAULT_AUDIO_ADJUSTMENTS } from "../model/constants";
import { sampleClip } from "../model/samples";
import { SOUND_PRESETS } from "../model/soundPresets";
import { clipLevel, noiseSettings } from "./sound";

test.each([
  [{ volume: 200 }, 0, 2],
  [{ volume: 50, fadeIn: 2 }, 500, 0.125],
  [{ fadeOut: 1 }, 3000, 1],
  [{ fadeOut: 1 }, 4750, 0.25],
  [{ fadeIn: 4, fadeOut: 4 }, 2500, 0.390625],
])("a clip of 5 s with %o has at %d ms the level %d", (sound, elapsedMs, level) => {
  const audio_adjustments = { ...DEFAULT_AUDIO_ADJUSTMENTS, ...sound };
  expect(clipLevel(sampleClip("a", 700, 5000, { audio_adjustments }), elapsedMs)).toBe(level);
});

interface Processor {
  port: { onmessage(event: { data: object }): void };
  process(inputs: Float32Array[][], outputs: Float32Array[][]): boolean;
}

/** The worklet's script, run with stand-ins for the two globals of the audio thread. */
function createProcessor() {
  let processor!: Processor;
  const script = new URL("../public/noise-reduction-processor.js", import.meta.url);
  runInNewContext(readFileSync(script, "utf8"), {
    AudioWorkletProcessor: class {
      port = {};
    },
    registerProcessor: (_: string, Type: new () => Processor) => (processor = new Type()),
  });
  return processor;
}

const NOISE_CASES = [
  ["mode1", [0.005, 0.05, -0.5], [0.0035, 0.05, -0.425]],
  ["mode2", [0.004, 0.04, 0.5], [0.0016, 0.04, 0.35]],
  ["mode3", [0.0005, 0.5], [0.00005, 0.35]],
  ["gate", [0.01, -0.025, 0.05], [0, -0.0125, 0.05]],
  ["spectral", [0.002, 0.01, 0.5], [0.00032, 0.0051, 0.395]],
  ["adaptive", [0.003, 0.5], [0.0014955, 0.49]],
  ["unknown", [0.001, 0.5], [0.001, 0.5]],
] as const;

test("the worklet is tried with every noise reduction that the page offers", () => {
  const tried = NOISE_CASES.map(([mode]) => mode);
  expect(SOUND_PRESETS.noiseReduction.filter((mode) => mode !== "none")).toEqual(
    tried.slice(0, -1),
  );
});

test.each(NOISE_CASES)(
  "noise reduction %s scales every channel's samples by their size",
  (mode, input, output) => {
    const processor = createProcessor();
    processor.port.onmessage({ data: { type: "setParams", mode, ...noiseSettings(mode) } });
    const channels = [new Float32Array(input.length), new Float32Array(input.length)];
    processor.process([channels.map(() => Float32Array.from(input))], [channels]);
    for (const samples of channels) {
      expect([...samples]).toEqual(output.map((sample) => expect.closeTo(sample, 6)));
    }
    expect(processor.process([[]], [channels])).toBe(true);
  },
);
