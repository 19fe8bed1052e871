import type { LocaleCode } from "./locale";
import { de } from "./locales/de";
import { type Dictionary, en } from "./locales/en";

export const DICTIONARIES: Partial<Record<LocaleCode, Dictionary>> = { de, en };
