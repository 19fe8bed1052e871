/** When the bounds cross, `min` wins. */
export const clamp = (value: number, min: number, max: number) =>
  Math.max(min, Math.min(max, value));

export const toRadians = (degrees: number) => (degrees * Math.PI) / 180;

export const toDegrees = (radians: number) => (radians * 180) / Math.PI;

/** The same angle from 0 up to 360 degrees. */
export const wrapDegrees = (degrees: number) => ((degrees % 360) + 360) % 360;
