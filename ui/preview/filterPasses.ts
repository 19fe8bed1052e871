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

/** In the order in which they apply, which the export's filters follow too. */
const TONE_SETTINGS: readonly Setting[] = [
  "saturation",
  "contrast",
  "brightness",
  "exposure",
  "highlights",
  "shadows",
  "temperature",
  "tint",
];

/**
 * The settings that change each pixel on its own, each step kept within the range. A step at its
 * neutral value leaves a colour as it is, so the steps run whatever the settings; only the
 * shadows' sums are spared.
 */
const TONE = `vec3 tone(vec3 rgb) {
  rgb = clamp(mix(vec3(dot(rgb, vec3(0.299, 0.587, 0.114))), rgb, u_saturation), 0.0, 1.0);
  rgb = clamp((rgb - 0.5) * u_contrast * 2.0 + 0.5, 0.0, 1.0);
  rgb = clamp(rgb + u_brightness - 1.0, 0.0, 1.0);
  rgb = clamp(rgb * u_exposure, 0.0, 1.0);

  // Straight lines through (0.5, 0.5), (0.75, 0.75 + raise) and (1, 1).
  float raise = clamp(u_highlights - 1.0, -1.0, 1.0) * 0.25;
  rgb += raise * max(1.0 - abs(rgb - 0.75) * 4.0, 0.0);
  // Straight lines through (0, black), (0.2, top) and (1, 1); below 0 the setting does nothing.
  if (u_shadows > 0.0) {
    float lift = 0.8 * u_shadows;
    float top = 0.2 + 0.3 * lift;
    vec3 darks = mix(vec3(0.15 * lift), vec3(top), rgb / 0.2);
    rgb = mix(mix(vec3(top), vec3(1.0), (rgb - 0.2) / 0.8), darks, lessThan(rgb, vec3(0.2)));
  }

  rgb = clamp(rgb * (1.0 + clamp(u_temperature - 1.0, -1.0, 1.0) * vec3(1.0, 0.0, -1.0)), 0.0, 1.0);
  float tint = clamp(u_tint - 1.0, -1.0, 1.0);
  return clamp(rgb * (1.0 + tint * (tint > 0.0 ? vec3(1.0, -0.5, 1.0) : vec3(0.5, -1.0, 0.5))), 0.0, 1.0);
}
`;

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

/**
 * Mixes the picture, toned before, with a triangle of seven pixels across and seven down, whose
 * weights are 1, 2, 3, 4, 3, 2, 1 sixteenths. Each sample blends two neighbours along each way,
 * so that 16 samples read the 49 pixels.
 */
const softening = pass(
  ["sharpness"],
  `float blend = clamp(1.0 - u_sharpness, 0.0, 1.0);
  float centre = 1.0 - 9.0 / 16.0 * blend;
  vec4 weights = vec4(3.0, 0.0, 5.0, 1.0) / 16.0 * blend + vec4(0.0, centre, 0.0, 0.0);
  vec4 offsets = vec4(-7.0 / 3.0, -1.0 + (1.0 - 0.75 * blend) / centre, 1.4, 3.0);
  rgb = vec3(0.0);
  for (int y = 0; y < 4; y++) {
    for (int x = 0; x < 4; x++) rgb += at(offsets[x], offsets[y]) * weights[x] * weights[y];
  }`,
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
