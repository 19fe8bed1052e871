import type { LocaleCode } from "./locale";
import { type Dictionary, en } from "./locales/en";

export const DICTIONARIES: Partial<Record<LocaleCode, Dictionary>> = { en };
