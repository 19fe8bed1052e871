/**
 * The names a clip stores for its sound effects, in the inspector's order; the first of each
 * leaves the sound as it is. soundPresets.json lists them for the export's tests.
 */
export const SOUND_PRESETS = {
  noiseReduction: ["none", "mode1", "mode2", "mode3", "gate", "spectral", "adaptive"],
  equalizer: ["original", "electronic", "headphones", "classical", "warm", "rock", "enhanced-bass"],
  reverb: ["original", "karaoke", "warm", "magnetic", "ethereal", "distant", "psychedelic"],
} as const;

export type SoundEffect = keyof typeof SOUND_PRESETS;
export type NoiseReductionMode = (typeof SOUND_PRESETS.noiseReduction)[number];
export type EqualizerPreset = (typeof SOUND_PRESETS.equalizer)[number];
export type ReverbPreset = (typeof SOUND_PRESETS.reverb)[number];

/** The entry of `table` for a stored name; a file may hold a name that no table has. */
export const presetEntry = <Name extends string, Entry>(
  table: Readonly<Record<Name, Entry>>,
  name: string,
): Entry | undefined => (Object.hasOwn(table, name) ? table[name as Name] : undefined);
