import { useSyncExternalStore } from "react";
import { EMPTY_COLOR_SLOT } from "../../../model/color";

export const SWATCHES_PER_ROW = 8;

// prettier-ignore
export const BASIC_COLORS: readonly string[] = [
  "#000000", "#8B0000", "#006400", "#8B4513", "#008000", "#808000", "#00FF00", "#ADFF2F",
  "#00008B", "#8B008B", "#008B8B", "#708090", "#C71585", "#00CED1", "#8FBC8F", "#90EE90",
  "#0000FF", "#800080", "#0000CD", "#9370DB", "#1E90FF", "#87CEEB", "#00FFFF", "#E0FFFF",
  "#DC143C", "#FF0000", "#556B2F", "#FF8C00", "#228B22", "#FFA500", "#32CD32", "#FFFF00",
  "#4B0080", "#FF1493", "#778899", "#FF69B4", "#66CDAA", "#FFDAB9", "#98FB98", "#FFFFE0",
];

// One table for every dialog, open or not, for as long as the page lives.
let customColors: readonly string[] = Array<string>(2 * SWATCHES_PER_ROW).fill(EMPTY_COLOR_SLOT);
const listeners = new Set<() => void>();

function subscribe(listener: () => void) {
  listeners.add(listener);
  return () => void listeners.delete(listener);
}

function setCustomColors(colors: readonly string[]) {
  customColors = colors;
  listeners.forEach((listener) => listener());
}

export const useCustomColors = () =>
  [useSyncExternalStore(subscribe, () => customColors), setCustomColors] as const;
