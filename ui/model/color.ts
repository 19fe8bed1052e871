export type Rgb = Record<"r" | "g" | "b", number>;
/** Hue in degrees, saturation and value in percent. */
export type Hsv = Record<"h" | "s" | "v", number>;

/** The text of six hexadecimal digits as `#rrggbb`, in its own case; null for anything else. */
export function parseHexColor(text: string): string | null {
  const digits = /^#?([\da-f]{6})$/i.exec(text.trim())?.[1];
  return digits ? `#${digits}` : null;
}

/** Like `parseHexColor`, and completes the three-digit form, which FFmpeg would refuse. */
export function completeHexColor(text: string): string | null {
  const short = /^#?([\da-f]{3})$/i.exec(text.trim())?.[1];
  return parseHexColor(short?.replace(/./g, "$&$&") ?? text);
}

/** Black for a text that is no colour. */
export function hexToRgb(text: string): Rgb {
  const value = parseInt(parseHexColor(text)?.slice(1) ?? "0", 16);
  return { r: value >> 16, g: (value >> 8) & 255, b: value & 255 };
}

export const rgbToHex = ({ r, g, b }: Rgb) =>
  `#${((r << 16) | (g << 8) | b).toString(16).padStart(6, "0")}`;

export function rgbToHsv({ r, g, b }: Rgb): Hsv {
  const max = Math.max(r, g, b);
  const chroma = max - Math.min(r, g, b);
  const sextant = () => {
    if (chroma === 0) return 0;
    if (max === r) return (g - b) / chroma + (g < b ? 6 : 0);
    return max === g ? (b - r) / chroma + 2 : (r - g) / chroma + 4;
  };
  return {
    h: Math.round(sextant() * 60),
    s: max === 0 ? 0 : Math.round((chroma / max) * 100),
    v: Math.round((max / 255) * 100),
  };
}

export function hsvToRgb({ h, s, v }: Hsv): Rgb {
  const channel = (sextantOffset: number) => {
    const sextant = (sextantOffset + h / 60) % 6;
    const fading = Math.max(0, Math.min(sextant, 4 - sextant, 1));
    return Math.round((v / 100) * (1 - (s / 100) * fading) * 255);
  };
  return { r: channel(5), g: channel(3), b: channel(1) };
}

export const EMPTY_COLOR_SLOT = "#FFFFFF";

/** Writes a colour into the selected slot, else into the first empty one, else into the first. */
export function addCustomColor(slots: readonly string[], color: string, selected: number | null) {
  const target = selected ?? Math.max(0, slots.indexOf(EMPTY_COLOR_SLOT));
  return slots.map((other, index) => (index === target ? color : other));
}
