import type { MessageKey } from "./locales/en";

export type { MessageKey };
export type MessageParams = Record<string, string | number | null | undefined>;
export type Translate = (key: MessageKey, params?: MessageParams) => string;
