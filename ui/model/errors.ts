import type { Message, MessageKey } from "./message";

/** The core rejects with plain texts, the page throws `Error`s. */
export const errorToText = (error: unknown) =>
  error instanceof Error ? error.message : String(error);

const KNOWN_ERRORS: readonly [fragment: string, key: MessageKey][] = [
  ["Input video file does not exist", "notify.error.inputVideoMissing"],
  ["Input file does not exist", "notify.error.inputFileMissing"],
  ["Filmstrip extraction requires a valid video file", "notify.error.validVideoRequired"],
  ["Video duration is invalid", "notify.error.videoDurationInvalid"],
  ["Selected font file does not exist", "notify.error.fontFileMissing"],
  ["Unsupported font type", "notify.error.unsupportedFontType"],
];

/** The user's message for an error text of the core that has one. */
export function knownErrorMessage(error: unknown): Message | undefined {
  const text = errorToText(error);
  const known = KNOWN_ERRORS.find(([fragment]) => text.includes(fragment));
  return known && { key: known[1] };
}
