import { clamp } from "./math";

/** The number that a typed text begins with ("3px" is 3), or null. */
export function parseLeadingNumber(text: string): number | null {
  const value = parseFloat(text);
  // Merely finite is not enough: "1e308" overflows in the first sum, and a file cannot hold that.
  return Math.abs(value) <= Number.MAX_SAFE_INTEGER ? value : null;
}

/** Like `parseLeadingNumber`, with a number past the bounds taken as the bound it passes. */
export function parseNumberWithin(text: string, min: number, max: number): number | null {
  const value = parseLeadingNumber(text);
  return value === null ? null : clamp(value, min, max);
}

/** How many decimals a step has: 1 for 0.1, 2 for 0.25. */
export const stepDecimals = (step: number) =>
  step > 0 ? (String(step).split(".")[1]?.length ?? 0) : 0;

export const roundToStepDecimals = (value: number, step: number) =>
  Number(value.toFixed(stepDecimals(step)));

export const formatWithStepDecimals = (value: number, step: number) =>
  roundToStepDecimals(value, step).toFixed(stepDecimals(step));
