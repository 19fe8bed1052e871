/* global AudioWorkletProcessor, registerProcessor */

// Each rule gives the factor for one sample from its amplitude, so none needs memory or delay.

const basicNoiseReduction = (strength) => (amplitude, threshold) => {
  if (amplitude < threshold) return 1 - strength;
  return amplitude > 10 * threshold ? 1 - Math.min(0.5 * strength, 0.3) : 1;
};

const noiseGate = (amplitude, threshold) =>
  Math.max(0, Math.min(1, (amplitude - threshold) / (0.5 * threshold)));

const spectralSubtraction = (strength) => (amplitude, threshold) => {
  if (amplitude < threshold) return 1 - 1.2 * strength;
  return 1 - (amplitude > 5 * threshold ? 0.3 : 0.7) * strength;
};

const adaptiveFiltering = (strength) => (amplitude, threshold) =>
  amplitude < threshold * (1 + 0.1 * amplitude)
    ? 1 - strength * Math.min(1 + amplitude, 1.5)
    : 0.98;

const RULES = new Map([
  ["mode1", basicNoiseReduction(0.3)],
  ["mode2", basicNoiseReduction(0.6)],
  ["mode3", basicNoiseReduction(0.9)],
  ["gate", noiseGate],
  ["spectral", spectralSubtraction(0.7)],
  ["adaptive", adaptiveFiltering(0.5)],
]);

const DEFAULT_THRESHOLD = 0.01;

class NoiseReductionProcessor extends AudioWorkletProcessor {
  mode = "none";
  threshold = DEFAULT_THRESHOLD;

  constructor() {
    super();
    this.port.onmessage = ({ data }) => {
      if (data?.type !== "setParams") return;
      this.mode = data.mode || "none";
      this.threshold = data.threshold || DEFAULT_THRESHOLD;
    };
  }

  process(inputs, outputs) {
    const factor = RULES.get(this.mode);
    const channels = Math.min(inputs[0]?.length ?? 0, outputs[0]?.length ?? 0);
    for (let channel = 0; channel < channels; channel++) {
      const samples = outputs[0][channel];
      samples.set(inputs[0][channel]);
      if (!factor) continue;
      for (let i = 0; i < samples.length; i++) {
        samples[i] *= factor(Math.abs(samples[i]), this.threshold);
      }
    }
    return true;
  }
}

registerProcessor("noise-reduction-processor", NoiseReductionProcessor);
