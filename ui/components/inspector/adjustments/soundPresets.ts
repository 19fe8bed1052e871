import type { MessageKey } from "../../../i18n/translate";

/** The modes besides "none", by their group in the list. */
export const NOISE_REDUCTION_OPTIONS = [
  { groupKey: "audioAdjust.noise.basicGroup", modes: ["mode1", "mode2", "mode3"] },
  { groupKey: "audioAdjust.noise.advancedGroup", modes: ["gate", "spectral", "adaptive"] },
] as const;

interface PresetCard {
  /** The value stored in the clip. */
  id: string;
  labelKey: MessageKey;
  icon: string;
}

export const EQUALIZER_PRESETS: readonly PresetCard[] = [
  { id: "original", labelKey: "audioPreset.original", icon: "🔊" },
  { id: "electronic", labelKey: "audioPreset.electronic", icon: "🎧" },
  { id: "headphones", labelKey: "audioPreset.headphones", icon: "🎵" },
  { id: "classical", labelKey: "audioPreset.classical", icon: "🎻" },
  { id: "warm", labelKey: "audioPreset.warm", icon: "🌅" },
  { id: "rock", labelKey: "audioPreset.rock", icon: "🎸" },
  { id: "enhanced-bass", labelKey: "audioPreset.enhancedBass", icon: "🔈" },
];

export const REVERB_PRESETS: readonly PresetCard[] = [
  { id: "original", labelKey: "audioPreset.original", icon: "🔊" },
  { id: "karaoke", labelKey: "audioReverb.karaoke", icon: "🎤" },
  { id: "warm", labelKey: "audioPreset.warm", icon: "🌅" },
  { id: "magnetic", labelKey: "audioReverb.magnetic", icon: "🧲" },
  { id: "ethereal", labelKey: "audioReverb.ethereal", icon: "✨" },
  { id: "distant", labelKey: "audioReverb.distant", icon: "🏔️" },
  { id: "psychedelic", labelKey: "audioReverb.psychedelic", icon: "🌈" },
];
