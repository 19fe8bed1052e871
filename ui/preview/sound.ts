import {
  type EqualizerPreset,
  type NoiseReductionMode,
  presetEntry,
  type ReverbPreset,
} from "../model/soundPresets";
import type { KivoClip } from "../model/types";

/** A clip's volume and fades as one factor, `elapsedMs` of timeline time into the clip. */
export function clipLevel(clip: KivoClip, elapsedMs: number): number {
  const sound = clip.audio_adjustments;
  const fade = (distanceMs: number, lengthS = 0) =>
    lengthS > 0 ? Math.min(1, Math.max(0, distanceMs) / (lengthS * 1000)) : 1;
  return (
    ((sound?.volume ?? 100) / 100) *
    fade(elapsedMs, sound?.fadeIn) *
    fade(clip.duration_ms - elapsedMs, sound?.fadeOut)
  );
}

export const EQUALIZER_BANDS_HZ = [60, 150, 300, 600, 1200, 2500, 5000, 10000];

/** Decibels per band. */
const EQUALIZER_GAINS: Record<Exclude<EqualizerPreset, "original">, number[]> = {
  electronic: [2, 4, 6, 4, 6, 4, 6, 4],
  headphones: [-1, -2, 0, 2, 2, 2, 4, 3],
  classical: [1, 1, 2, 3, 2, 1, 1, 0],
  warm: [4, 3, 1, 0, -1, -1, -2, -2],
  rock: [6, 4, 0, -2, -2, 2, 5, 4],
  "enhanced-bass": [8, 6, 2, 0, -1, -1, -1, -1],
};

/** Any other name is flat. */
export const equalizerGains = (name: string) => presetEntry(EQUALIZER_GAINS, name);

interface ReverbSettings {
  durationS: number;
  decay: number;
  wetLevel: number;
  dryLevel: number;
}

const REVERB_SETTINGS: Record<Exclude<ReverbPreset, "original">, ReverbSettings> = {
  karaoke: { durationS: 1.5, decay: 2, wetLevel: 0.3, dryLevel: 0.7 },
  warm: { durationS: 2, decay: 3, wetLevel: 0.4, dryLevel: 0.6 },
  magnetic: { durationS: 0.8, decay: 1.5, wetLevel: 0.35, dryLevel: 0.65 },
  ethereal: { durationS: 3, decay: 4, wetLevel: 0.5, dryLevel: 0.5 },
  distant: { durationS: 4, decay: 5, wetLevel: 0.6, dryLevel: 0.4 },
  psychedelic: { durationS: 2.5, decay: 3.5, wetLevel: 0.45, dryLevel: 0.55 },
};

/** Any other name is dry. */
export const reverbSettings = (name: string) => presetEntry(REVERB_SETTINGS, name);

const DEFAULT_NOISE_SETTINGS = { threshold: 0.01, makeUpLevel: 0.95 };

const NOISE_SETTINGS: Record<NoiseReductionMode, { threshold?: number; makeUpLevel: number }> = {
  none: { makeUpLevel: 1 },
  mode1: DEFAULT_NOISE_SETTINGS,
  mode2: { threshold: 0.005, makeUpLevel: 0.9 },
  mode3: { threshold: 0.001, makeUpLevel: 0.85 },
  gate: { threshold: 0.02, makeUpLevel: 0.8 },
  spectral: { threshold: 0.003, makeUpLevel: 0.92 },
  adaptive: { threshold: 0.004, makeUpLevel: 0.88 },
};

export const noiseSettings = (name: string) =>
  presetEntry(NOISE_SETTINGS, name) ?? DEFAULT_NOISE_SETTINGS;
