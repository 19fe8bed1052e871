import { DEFAULT_VIDEO_ADJUSTMENTS } from "../model/constants";
import type { VideoAdjustments } from "../model/types";

type Setting = keyof VideoAdjustments;

export interface FilterPass {
  /** Each is a uniform of the shader: "u_" and the name, with the value in hundreds. */
  settings: readonly Setting[];
  fragmentShader: string;
}

export const VERTEX_SHADER = `#version 300 es
layout(location = 0) in vec2 a_texCoord;
out vec2 v_texCoord;
void main() {
  v_texCoord = a_texCoord;
  gl_Position = vec4(a_texCoord * 2.0 - 1.0, 0.0, 1.0);
}`;

const TONE_SETTINGS: readonly Setting[] = [
  "brightness",
  "contrast",
  "saturation",
  "exposure",
  "highlights",
  "shadows",
  "temperature",
  "tint",
];

/**
 * The settings that change each pixel on its own, in three stages that each end clamped. A stage
 * at its neutral values leaves a clamped colour as it is, so every stage always runs.
 */
const TONE = `vec3 tone(vec3 rgb) {
  rgb += u_brightness - 1.0;
  rgb = (rgb - 0.5) * u_contrast * 2.0 + 0.5;
  rgb = mix(vec3(dot(rgb, vec3(0.299, 0.587, 0.114))), rgb, u_saturation);
  rgb = clamp(rgb * u_exposure, 0.0, 1.0);

  // Straight lines through (0.5, 0.5), (0.75, 0.75 + raise) and (1, 1).
  float raise = clamp(u_highlights - 1.0, -1.0, 1.0) * 0.25;
  rgb += raise * max(1.0 - abs(rgb - 0.75) * 4.0, 0.0);
  if (u_shadows > 0.001) {
    float lift = 0.8 * u_shadows;
    vec3 lifted = mix(vec3(0.15 * lift), vec3(0.2 + 0.3 * lift), rgb / 0.2);
    rgb = mix(rgb, lifted, lessThan(rgb, vec3(0.1999)));
  }
  rgb = clamp(rgb, 0.0, 1.0);

  rgb *= 1.0 + clamp(u_temperature - 1.0, -1.0, 1.0) * vec3(1.0, 0.0, -1.0);
  float tint = clamp(u_tint - 1.0, -1.0, 1.0);
  rgb *= 1.0 + tint * (tint > 0.0 ? vec3(1.0, -0.5, 1.0) : vec3(0.5, -1.0, 0.5));
  return clamp(rgb, 0.0, 1.0);
}`;

/** `steps` changes `rgb`; `at` samples a neighbour, by texels; `functions` come before them. */
const pass = (settings: readonly Setting[], steps: string, functions = ""): FilterPass => ({
  settings,
  fragmentShader: `#version 300 es
precision highp float;
in vec2 v_texCoord;
out vec4 outColor;
uniform sampler2D u_image;
uniform vec2 u_textureSize;
uniform float ${settings.map((setting) => `u_${setting}`).join(", ")};
vec3 at(float x, float y) { return texture(u_image, v_texCoord + vec2(x, y) / u_textureSize).rgb; }
${functions}
void main() {
  vec4 color = texture(u_image, v_texCoord);
  vec3 rgb = color.rgb;
  ${steps}
  outColor = clamp(vec4(rgb, color.a), 0.0, 1.0);
}`,
});

const tone = pass(TONE_SETTINGS, "rgb = tone(rgb);", TONE);

/**
 * Sharpening reads only four neighbours, so it tones them itself and spares a pass: without a
 * graphics processor a pass over the picture costs more than the sums.
 */
const tonedSharpening = pass(
  [...TONE_SETTINGS, "sharpness"],
  `rgb = tone(rgb);
  vec3 edge = 4.0 * rgb - tone(at(0.0, -1.0)) - tone(at(-1.0, 0.0)) - tone(at(1.0, 0.0))
    - tone(at(0.0, 1.0));
  rgb += edge * (u_sharpness - 1.0) * 5.0 / 4.0;`,
  TONE,
);

/** Reads 25 neighbours, of a picture toned before. */
const softening = pass(
  ["sharpness"],
  `float k = min((1.0 - u_sharpness) * 2.0, 2.0);
  vec3 blur = vec3(0.0);
  for (float y = -2.0; y <= 2.0; y++) {
    for (float x = -2.0; x <= 2.0; x++) {
      blur += at(x * (1.0 + k), y * (1.0 + k)) * (3.0 - abs(x)) * (3.0 - abs(y));
    }
  }
  rgb = mix(rgb, blur / 81.0, k / 2.0);`,
);

const isOffNeutral = (adjustments: VideoAdjustments, setting: Setting) =>
  Math.abs(settingValue(adjustments, setting) - DEFAULT_VIDEO_ADJUSTMENTS[setting]) > 0.001;

/** A value that is no number counts as neutral. */
export const settingValue = (adjustments: VideoAdjustments, setting: Setting) =>
  Number.isFinite(adjustments[setting]) ? adjustments[setting] : DEFAULT_VIDEO_ADJUSTMENTS[setting];

/** The passes that the settings off neutral need, in the order in which they run. */
export function passesFor(adjustments: VideoAdjustments): FilterPass[] {
  const toned = TONE_SETTINGS.some((setting) => isOffNeutral(adjustments, setting));
  if (!isOffNeutral(adjustments, "sharpness")) return toned ? [tone] : [];
  if (settingValue(adjustments, "sharpness") > DEFAULT_VIDEO_ADJUSTMENTS.sharpness) {
    return [tonedSharpening];
  }
  return toned ? [tone, softening] : [softening];
}
