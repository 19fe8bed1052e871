import { beforeAll, expect, test } from "vitest";
import { DEFAULT_AUDIO_ADJUSTMENTS } from "../../ui/model/constants";
import { sampleClip, sampleTrack as track } from "../../ui/model/samples";
import type { AudioAdjustments, KivoClip } from "../../ui/model/types";
import { sharedApp } from "./support/fixture";
import { makeAudio, makeVideo } from "./support/media";
import { PLAY_PAUSE, Preview, projectOfFiles } from "./support/preview";

declare global {
  interface Window {
    speakers: AnalyserNode;
    impulseResponses: number;
  }
}

const app = sharedApp();
const preview = new Preview(app);

/** Long enough that a clip outlasts the wait for its sound. */
const CLIP_MS = 100_000;
const AMPLITUDE = 0.2;
const files = { tone: "", clicks: "", video: "" };

/** Runs in the page before the editor: listens to all that reaches the speakers. */
function tapSpeakers() {
  const connect = AudioNode.prototype.connect as (this: AudioNode, to: AudioNode) => AudioNode;
  const tapped = function (this: AudioNode, to: AudioNode) {
    if (to instanceof AudioDestinationNode) {
      window.speakers = new AnalyserNode(this.context, { fftSize: 16384 });
      connect.call(this, window.speakers);
    }
    return connect.call(this, to);
  };
  Object.assign(AudioNode.prototype, { connect: tapped });

  const buffer = Object.getOwnPropertyDescriptor(ConvolverNode.prototype, "buffer")!;
  window.impulseResponses = 0;
  Object.defineProperty(ConvolverNode.prototype, "buffer", {
    set(value) {
      if (value) window.impulseResponses++;
      buffer.set!.call(this, value);
    },
  });
}

beforeAll(async () => {
  await app.page.evaluateOnNewDocument(tapSpeakers);
  const seconds = CLIP_MS / 1000;
  const audio = `aevalsrc=${AMPLITUDE}*sin(2*PI*60*t):s=8000`;
  const clicks = "aevalsrc='0.5*sin(2*PI*1000*t)*lt(mod(t,0.2),0.01)':s=8000";
  files.tone = await makeAudio(app.path("tone.wav"), { audio, seconds });
  files.clicks = await makeAudio(app.path("clicks.wav"), { audio: clicks, seconds });
  const video = "color=s=32x18:r=5";
  files.video = await makeVideo(app.path("tone.mp4"), { video, audio, seconds });
});

/** The last third of a second: its level relative to the tone's, and how much of it is silence. */
const listen = () =>
  app.page.evaluate((amplitude) => {
    const samples = new Float32Array(window.speakers.fftSize);
    window.speakers.getFloatTimeDomainData(samples);
    const power = samples.reduce((sum, sample) => sum + sample * sample, 0) / samples.length;
    const silence = samples.filter((sample) => Math.abs(sample) < 1e-4).length / samples.length;
    return { level: Math.sqrt(2 * power) / amplitude, silence };
  }, AMPLITUDE);

const expectLevel = (wanted: number, message = "") =>
  expect
    .poll(
      async () => {
        const { level } = await listen();
        return Math.abs(level - wanted) <= wanted * 0.025 ? wanted : level;
      },
      { message },
    )
    .toBe(wanted);

const clip = (file: string, index: number, sound?: Partial<AudioAdjustments>): KivoClip =>
  sampleClip(`clip-${index}`, index * CLIP_MS, CLIP_MS, {
    asset_id: file,
    audio_adjustments: sound && { ...DEFAULT_AUDIO_ADJUSTMENTS, ...sound },
  });

test("clips sound with their volume, fades, equalizer and noise reduction, or not at all", async () => {
  const { tone, video } = files;
  await preview.open(
    projectOfFiles(
      track("music", [
        clip(tone, 0),
        // 8 dB from the band at 60 Hz, and some from the one above.
        clip(tone, 1, { equalizer: "enhanced-bass" }),
        clip(tone, 2, { noiseReduction: "mode3" }),
        clip(tone, 3, { volume: 200 }),
        clip(tone, 7, { fadeIn: 200 }),
      ]),
      track("voice", [clip(tone, 4)], { muted: true }),
      track("video", [
        clip(video, 5, { volume: 50, equalizer: "enhanced-bass" }),
        { ...clip(video, 6), source_audio_enabled: false },
      ]),
    ),
  );
  await app.click(PLAY_PAUSE);
  await expectLevel(1);

  await app.click(".volume-control .preview-icon-btn");
  await expectLevel(0);
  await app.click(".volume-control .preview-icon-btn");
  await app.click(".volume-control .styled-slider");
  await expectLevel(parseInt((await app.texts(".volume-value"))[0]!) / 100);
  await app.press("End");

  for (const [index, level] of [1, 2.9, 0.7 * 0.85, 2, 0, 0.5, 0].entries()) {
    await preview.seek(index * CLIP_MS);
    await expectLevel(level, `clip ${index}`);
  }

  await preview.seek(7.5 * CLIP_MS);
  const fade = async () => ((await preview.timeMs()) - 7 * CLIP_MS) / 200_000;
  await expect.poll(async () => (await listen()).level / (await fade())).toBeCloseTo(1, 1);
  await app.click(PLAY_PAUSE);
  await expectLevel(0);
});

test("a reverb fills the gaps, is set up once, and is gone with its clip", async () => {
  const clips = [clip(files.clicks, 0, { reverb: "distant" }), clip(files.clicks, 1)];
  await preview.open(projectOfFiles(track("music", clips)));
  await app.click(PLAY_PAUSE);
  await expect.poll(async () => (await listen()).silence).toBeLessThan(0.2);
  await expect.poll(() => preview.timeMs()).toBeGreaterThan(1000);
  expect(await app.page.evaluate(() => window.impulseResponses)).toBe(1);

  await preview.seek(CLIP_MS);
  await expect
    .poll(listen)
    .toSatisfy(({ level, silence }) => level > 0.3 && silence > 0.85, "dry clicks");
});

test("a video whose seeks take longer than the drift it may have still sounds after a seek", async () => {
  // A busy machine: every seek of a media element takes 0.8 s, while the clock runs on.
  const { identifier } = await app.page.evaluateOnNewDocument(() => {
    const currentTime = Object.getOwnPropertyDescriptor(HTMLMediaElement.prototype, "currentTime")!;
    const seeking = Object.getOwnPropertyDescriptor(HTMLMediaElement.prototype, "seeking")!;
    const pending = new WeakMap<HTMLMediaElement, number>();
    Object.defineProperties(HTMLMediaElement.prototype, {
      currentTime: {
        ...currentTime,
        set(this: HTMLMediaElement, seconds: number) {
          clearTimeout(pending.get(this));
          pending.set(
            this,
            window.setTimeout(() => {
              pending.delete(this);
              currentTime.set!.call(this, seconds);
            }, 800),
          );
        },
      },
      seeking: {
        ...seeking,
        get(this: HTMLMediaElement) {
          return pending.has(this) || seeking.get!.call(this);
        },
      },
    });
  });
  try {
    await preview.open(projectOfFiles(track("video", [clip(files.video, 0)])));
    await app.click(PLAY_PAUSE);
    await expectLevel(1);
    await preview.seek(CLIP_MS / 2);
    await expectLevel(1, "after the seek");
  } finally {
    await app.click(PLAY_PAUSE);
    await app.page.removeScriptToEvaluateOnNewDocument(identifier);
  }
});
