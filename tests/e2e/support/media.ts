import { runProgram } from "./system";

export type Rgb = [red: number, green: number, blue: number];

/** Runs ffmpeg quietly and gives its standard output. */
export const ffmpeg = (...args: (string | number)[]) =>
  runProgram("ffmpeg", ["-v", "error", "-nostdin", "-y", ...args.map(String)]);

const lavfi = (source: string | null) => (source ? ["-f", "lavfi", "-i", source] : []);

/** H.264 from lavfi sources; `audio: null` makes it silent. Each maker gives the path back. */
export async function makeVideo(
  path: string,
  { video = "testsrc2=s=320x180:r=30", audio = "sine=440" as string | null, seconds = 2 } = {},
) {
  const encoding = ["-pix_fmt", "yuv420p", "-preset", "ultrafast", "-g", 15];
  await ffmpeg(...lavfi(video), ...lavfi(audio), ...encoding, "-t", seconds, path);
  return path;
}

export async function makeAudio(path: string, { audio = "sine=440", seconds = 2 } = {}) {
  await ffmpeg(...lavfi(audio), "-t", seconds, path);
  return path;
}

export async function makeImage(path: string, source = "color=red:s=320x180") {
  await ffmpeg(...lavfi(source), "-frames:v", 1, "-update", 1, path);
  return path;
}

interface Probed {
  format: { duration?: string };
  streams: { codec_type: string; width?: number; height?: number }[];
}

export async function probe(path: string) {
  const args = ["-v", "error", "-of", "json", "-show_format", "-show_streams", path];
  const { format, streams } = JSON.parse(String(await runProgram("ffprobe", args))) as Probed;
  const { width = 0, height = 0 } = streams.find((each) => each.codec_type === "video") ?? {};
  const hasAudio = streams.some((each) => each.codec_type === "audio");
  return { seconds: Number(format.duration), width, height, hasAudio };
}

/** The picture of a video at a time, or of an image file such as a screenshot. */
export async function decodeFrame(path: string, atSeconds = 0) {
  const { width, height } = await probe(path);
  const seek = atSeconds > 0 ? ["-ss", atSeconds] : [];
  const raw = ["-f", "rawvideo", "-pix_fmt", "rgb24", "-"];
  const rgb = await ffmpeg(...seek, "-i", path, "-frames:v", 1, ...raw);
  if (rgb.length === 0) throw new Error(`${path} has no frame at ${atSeconds} s`);
  const pixel = (x: number, y: number) => {
    const offset = (Math.floor(y) * width + Math.floor(x)) * 3;
    return [...rgb.subarray(offset, offset + 3)] as Rgb;
  };
  return { width, height, rgb, pixel };
}

/** The largest difference in any channel. */
export const colorDistance = (left: readonly number[], right: Rgb) =>
  Math.max(...right.map((value, channel) => Math.abs(value - left[channel]!)));

const SAMPLE_RATE = 48_000;

/** The sound mixed down to one channel, from -1 to 1. */
export async function decodeSamples(path: string) {
  const raw = await ffmpeg("-i", path, "-vn", "-ac", 1, "-ar", SAMPLE_RATE, "-f", "f32le", "-");
  return new Float32Array(Uint8Array.from(raw).buffer);
}

/** The root mean square of a stretch of decoded samples. */
export function loudness(samples: Float32Array, fromSeconds = 0, toSeconds = Infinity) {
  const stretch = samples.subarray(fromSeconds * SAMPLE_RATE, toSeconds * SAMPLE_RATE);
  return Math.sqrt(stretch.reduce((sum, sample) => sum + sample * sample, 0) / stretch.length);
}
