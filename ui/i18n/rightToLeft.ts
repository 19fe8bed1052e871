import type { Dictionary, MessageKey } from "./locales/en";

const RIGHT_TO_LEFT_ISOLATE = "\u2067";
const FIRST_STRONG_ISOLATE = "\u2068";
const END_OF_ISOLATE = "\u2069";

/** A value, a size, a range or a percentage: each reads in its own direction. */
const VALUE = /\{\w+\}(?: ?[x-] ?\{\w+\}|%)?/g;

/**
 * Only Latin words, values and end punctuation get misplaced. Other texts stay free of invisible
 * characters, since some of them become the names of tracks, projects and files.
 */
const NEEDS_ISOLATION = /[a-z.?]/i;

function isolate(text: string): string {
  if (!NEEDS_ISOLATION.test(text)) return text;
  const sentence = text.replace(VALUE, (value) => FIRST_STRONG_ISOLATE + value + END_OF_ISOLATE);
  return RIGHT_TO_LEFT_ISOLATE + sentence + END_OF_ISOLATE;
}

/** The page is never mirrored, so right-to-left sentences carry their direction with them. */
export function rightToLeft(dictionary: Dictionary): Dictionary {
  const isolated = { ...dictionary };
  for (const key of Object.keys(isolated) as MessageKey[]) isolated[key] = isolate(isolated[key]);
  return isolated;
}
