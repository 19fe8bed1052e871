import type { MessageKey } from "../../../i18n/translate";
import {
  type EqualizerPreset,
  type NoiseReductionMode,
  type ReverbPreset,
  SOUND_PRESETS,
} from "../../../model/soundPresets";

/** The modes besides "none", by their group in the list. */
export const NOISE_REDUCTION_OPTIONS: readonly {
  groupKey: MessageKey;
  modes: readonly Exclude<NoiseReductionMode, "none">[];
}[] = [
  { groupKey: "audioAdjust.noise.basicGroup", modes: ["mode1", "mode2", "mode3"] },
  { groupKey: "audioAdjust.noise.advancedGroup", modes: ["gate", "spectral", "adaptive"] },
];

interface PresetCard {
  /** The value stored in the clip. */
  id: string;
  labelKey: MessageKey;
  icon: string;
}

type CardFace = Omit<PresetCard, "id">;

const cards = <Name extends string>(names: readonly Name[], faces: Record<Name, CardFace>) =>
  names.map((id): PresetCard => ({ id, ...faces[id] }));

export const EQUALIZER_PRESETS = cards<EqualizerPreset>(SOUND_PRESETS.equalizer, {
  original: { labelKey: "audioPreset.original", icon: "🔊" },
  electronic: { labelKey: "audioPreset.electronic", icon: "🎧" },
  headphones: { labelKey: "audioPreset.headphones", icon: "🎵" },
  classical: { labelKey: "audioPreset.classical", icon: "🎻" },
  warm: { labelKey: "audioPreset.warm", icon: "🌅" },
  rock: { labelKey: "audioPreset.rock", icon: "🎸" },
  "enhanced-bass": { labelKey: "audioPreset.enhancedBass", icon: "🔈" },
});

export const REVERB_PRESETS = cards<ReverbPreset>(SOUND_PRESETS.reverb, {
  original: { labelKey: "audioPreset.original", icon: "🔊" },
  karaoke: { labelKey: "audioReverb.karaoke", icon: "🎤" },
  warm: { labelKey: "audioPreset.warm", icon: "🌅" },
  magnetic: { labelKey: "audioReverb.magnetic", icon: "🧲" },
  ethereal: { labelKey: "audioReverb.ethereal", icon: "✨" },
  distant: { labelKey: "audioReverb.distant", icon: "🏔️" },
  psychedelic: { labelKey: "audioReverb.psychedelic", icon: "🌈" },
});
