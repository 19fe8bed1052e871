import { DEFAULT_AUDIO_ADJUSTMENTS } from "../model/constants";
import type { AudioAdjustments } from "../model/types";
import { EQUALIZER_BANDS_HZ, equalizerGains, noiseSettings, reverbSettings } from "./sound";

const createEqualizerNodes = (audioCtx: AudioContext) =>
  EQUALIZER_BANDS_HZ.map(
    (frequency) => new BiquadFilterNode(audioCtx, { type: "peaking", frequency, Q: 1 }),
  );

/** Stereo noise that dies away. */
function createReverbImpulseResponse(audioCtx: AudioContext, durationS: number, decay: number) {
  const length = Math.round(audioCtx.sampleRate * durationS);
  const buffer = audioCtx.createBuffer(2, length, audioCtx.sampleRate);
  const [left, right] = [buffer.getChannelData(0), buffer.getChannelData(1)];
  for (let i = 0; i < length; i++) {
    const envelope = (1 - i / length) ** decay;
    left[i] = (2 * Math.random() - 1) * envelope;
    right[i] = (2 * Math.random() - 1) * envelope;
  }
  return buffer;
}

/**
 * Noise reduction, then the equalizer, then the reverb beside the dry signal. A preset is applied
 * only when it changes: a new impulse response is costly and restarts the reverb.
 */
export class EffectChain {
  private isWorkletLoaded = false;
  private noiseReductionWorklet: AudioWorkletNode | null = null;
  private readonly noiseReductionGain: GainNode;
  private readonly equalizerNodes: BiquadFilterNode[];
  private readonly convolverNode: ConvolverNode;
  private readonly wetGainNode: GainNode;
  private readonly dryGainNode: GainNode;
  private applied = DEFAULT_AUDIO_ADJUSTMENTS;

  constructor(
    private readonly audioCtx: AudioContext,
    private readonly input: AudioNode,
    output: AudioNode,
  ) {
    this.noiseReductionGain = new GainNode(audioCtx);
    this.equalizerNodes = createEqualizerNodes(audioCtx);
    this.convolverNode = new ConvolverNode(audioCtx);
    this.wetGainNode = new GainNode(audioCtx, { gain: 0 });
    this.dryGainNode = new GainNode(audioCtx);

    const equalized = this.equalizerNodes.reduce<AudioNode>(
      (previous, filter) => previous.connect(filter),
      input.connect(this.noiseReductionGain),
    );
    equalized.connect(this.wetGainNode).connect(this.convolverNode).connect(output);
    equalized.connect(this.dryGainNode).connect(output);

    audioCtx.audioWorklet.addModule("/noise-reduction-processor.js").then(
      () => {
        this.isWorkletLoaded = true;
        this.applyNoiseReductionSettings();
      },
      (error) => console.warn("[PlaybackEngine] Failed to create noise reduction nodes:", error),
    );
  }

  apply(adjustments: AudioAdjustments | undefined) {
    const before = this.applied;
    this.applied = { ...DEFAULT_AUDIO_ADJUSTMENTS, ...adjustments };
    if (this.applied.equalizer !== before.equalizer) this.applyEqualizerSettings();
    if (this.applied.reverb !== before.reverb) this.applyReverbSettings();
    if (this.applied.noiseReduction !== before.noiseReduction) this.applyNoiseReductionSettings();
  }

  private insertNoiseReduction() {
    const worklet = new AudioWorkletNode(this.audioCtx, "noise-reduction-processor");
    this.input.disconnect();
    this.input.connect(worklet).connect(this.noiseReductionGain);
    return worklet;
  }

  private applyEqualizerSettings() {
    const gains = equalizerGains(this.applied.equalizer);
    this.equalizerNodes.forEach((filter, band) => (filter.gain.value = gains?.[band] ?? 0));
  }

  private applyReverbSettings() {
    const reverb = reverbSettings(this.applied.reverb);
    this.convolverNode.buffer = reverb
      ? createReverbImpulseResponse(this.audioCtx, reverb.durationS, reverb.decay)
      : null;
    this.wetGainNode.gain.value = reverb?.wetLevel ?? 0;
    this.dryGainNode.gain.value = reverb?.dryLevel ?? 1;
  }

  private applyNoiseReductionSettings() {
    const mode = this.applied.noiseReduction || "none";
    // A worklet runs hundreds of times a second even on silence, so a slot waits until it needs one.
    if (mode !== "none" && this.isWorkletLoaded) {
      this.noiseReductionWorklet ??= this.insertNoiseReduction();
    }
    if (!this.noiseReductionWorklet) return;
    const { threshold, makeUpLevel } = noiseSettings(mode);
    this.noiseReductionWorklet.port.postMessage({ type: "setParams", mode, threshold });
    this.noiseReductionGain.gain.value = makeUpLevel;
  }
}
