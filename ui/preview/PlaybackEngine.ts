import { filePathToAssetUrl } from "../bridge/host";
import { clamp } from "../model/math";
import { calculateTotalMs, clipSpeed, projectFps } from "../model/project";
import { EMPTY_RECT } from "../model/stage";
import type { KivoProject, Rect } from "../model/types";
import { type ActiveClip, collectActiveClips, previewKind } from "./activeClips";
import { AudioLayer } from "./AudioLayer";
import { Compositor } from "./Compositor";
import { ImageLayer } from "./ImageLayer";
import { PlaybackClock } from "./PlaybackClock";
import { previewSources } from "./previewSources";
import { assignSlots, type PictureSlot } from "./slots";
import { VideoLayer } from "./VideoLayer";

const MAX_VIDEO_LAYERS = 4;
const MAX_IMAGE_LAYERS = 8;
const MAX_AUDIO_LAYERS = 8;

/** While playing, a seek this close is taken for the echo of a reported playhead. */
const SEEK_ECHO_MS = 100;
/** How long before its start, in real time, a clip is loaded. */
const LOOK_AHEAD_MS = 1000;

const pool = <Layer>(length: number, create: () => Layer): readonly Layer[] =>
  Array.from({ length }, create);

/** Plays the project's pictures into a canvas and its sound into the speakers. It draws no text. */
export class PlaybackEngine {
  readonly videoLayers: readonly VideoLayer[];
  readonly imageLayers: readonly ImageLayer[];
  private readonly audioLayers: readonly AudioLayer[];
  private readonly audioCtx = new AudioContext();
  private readonly masterGain = this.audioCtx.createGain();
  private readonly clock = new PlaybackClock();
  private readonly compositor: Compositor;
  private readonly imageElements = new Map<string, HTMLImageElement>();

  private project: KivoProject | null = null;
  private totalMs = 0;
  private playheadMs = 0;
  /**
   * The step of the timeline that playing last showed. The picture and the playhead move once a
   * step, together: each change of the page costs the window a new frame of its own, which without
   * a GPU is the dearest part of playing.
   */
  private shownStep = -1;
  private playRequested = false;
  private rafId = 0;
  /** The slots under the playhead, the lowest first. */
  private shown: [PictureSlot, ActiveClip][] = [];
  /** Tells whether the canvas still shows the current pictures; null forces a new frame. */
  private drawnScene: string | null = null;
  /** A copy that has become ready replaces its source in the slots at once. */
  private readonly stopFollowingSources = previewSources.subscribe(() => {
    if (!this.clock.isPlaying) this.showTime(this.playheadMs);
  });

  constructor(
    canvas: HTMLCanvasElement,
    private readonly onTimeUpdate: (ms: number) => void,
    private readonly onPlayingChange: (playing: boolean) => void,
  ) {
    const { audioCtx, masterGain } = this;
    const onPicture = () => {
      if (!this.clock.isPlaying) this.renderFrame();
    };
    masterGain.connect(audioCtx.destination);
    this.compositor = new Compositor(canvas);
    this.videoLayers = pool(
      MAX_VIDEO_LAYERS,
      () => new VideoLayer(audioCtx, masterGain, onPicture),
    );
    this.imageLayers = pool(MAX_IMAGE_LAYERS, () => new ImageLayer(onPicture));
    this.audioLayers = pool(MAX_AUDIO_LAYERS, () => new AudioLayer(audioCtx, masterGain));
  }

  setProject(project: KivoProject) {
    this.project = project;
    this.totalMs = calculateTotalMs(project);
    this.syncLayers();
    this.render();
  }

  async play() {
    this.playRequested = true;
    if (this.audioCtx.state === "suspended") await this.audioCtx.resume();
    // A pause or another play may have come while the sound was starting.
    if (!this.playRequested || this.clock.isPlaying) return;
    this.clock.start();
    this.shownStep = -1;
    this.tick();
  }

  pause() {
    this.playRequested = false;
    if (!this.clock.isPlaying) return;
    this.clock.stop();
    this.playheadMs = this.clock.read();
    cancelAnimationFrame(this.rafId);
    for (const layer of [...this.videoLayers, ...this.audioLayers]) layer.pause();
  }

  seek(ms: number) {
    if (this.clock.isPlaying && Math.abs(ms - this.playheadMs) < SEEK_ECHO_MS) return;
    this.clock.set(Math.max(0, ms));
    this.showTime(Math.max(0, ms));
  }

  setPlaybackRate(rate: number) {
    this.clock.setRate(rate);
  }

  setVolume(volume: number) {
    this.masterGain.gain.value = clamp(volume, 0, 1);
  }

  setAspectRatio(ratio: number | null) {
    this.compositor.aspectRatio = ratio;
    this.render();
  }

  setHoverRatio(ratio: number | null) {
    this.compositor.hoverRatio = ratio;
    this.render();
  }

  render() {
    this.drawnScene = null;
    this.renderFrame();
  }

  /** The project's canvas in CSS pixels of the stage; empty until there is a project. */
  getLogicalViewport(): Rect {
    return this.project ? this.compositor.logicalViewport : EMPTY_RECT;
  }

  /** The image of a path; the first request starts loading it. */
  getOrCreateImage(path: string): HTMLImageElement {
    let image = this.imageElements.get(path);
    if (!image) {
      image = new Image();
      image.onerror = () => console.warn("[getOrCreateImage] 图片加载失败:", path);
      image.src = filePathToAssetUrl(previewSources.sourceOf(path));
      this.imageElements.set(path, image);
    }
    return image;
  }

  destroy() {
    this.stopFollowingSources();
    this.pause();
    for (const layer of [...this.videoLayers, ...this.imageLayers, ...this.audioLayers]) {
      layer.release();
      layer.element.remove();
    }
    void this.audioCtx.close();
  }

  private readonly tick = () => {
    const timeMs = this.clock.read();
    if (this.totalMs > 0 && timeMs >= this.totalMs) {
      this.pause();
      this.onPlayingChange(false);
      this.seek(this.totalMs);
      this.onTimeUpdate(this.playheadMs);
      return;
    }
    this.rafId = requestAnimationFrame(this.tick);
    const stepMs = this.stepMs();
    const step = stepMs > 0 ? Math.floor(timeMs / stepMs) : Number.NaN;
    if (step === this.shownStep) return;
    this.shownStep = step;
    this.showTime(timeMs);
    this.onTimeUpdate(this.playheadMs);
  };

  /**
   * A frame of the project, or of a video shown, whichever is shorter: every frame of either
   * reaches the screen. 0 while a video has yet to show how long its frames are.
   */
  private stepMs() {
    let stepMs = 1000 / projectFps(this.project);
    for (const [slot, { clip }] of this.shown) {
      if (!(slot instanceof VideoLayer)) continue;
      if (slot.frameSpanMs === 0) return 0;
      stepMs = Math.min(stepMs, slot.frameSpanMs / Math.abs(clipSpeed(clip)));
    }
    return stepMs;
  }

  private showTime(timeMs: number) {
    this.playheadMs = timeMs;
    this.syncLayers();
    this.renderFrame();
  }

  private syncLayers() {
    if (!this.project) return;
    const { isPlaying: playing, rate } = this.clock;
    const transport = { timeMs: this.playheadMs, playing, rate };
    const lookAheadMs = playing ? LOOK_AHEAD_MS * rate : 0;
    const active = collectActiveClips(this.project, this.playheadMs, lookAheadMs);
    for (const entry of [...active.video, ...active.image, ...active.audio]) {
      previewSources.prepare(entry.sourcePath, previewKind(entry));
    }

    const videos = assignSlots(this.videoLayers, active.video);
    const images = assignSlots(this.imageLayers, active.image);
    const sounds = assignSlots(this.audioLayers, active.audio);
    for (const [layer, entry] of [...videos, ...images, ...sounds]) layer.sync(entry, transport);

    this.shown = [...videos, ...images]
      .filter(([, entry]) => !entry.cued)
      .sort(([, a], [, b]) => a.trackIndex - b.trackIndex);
  }

  /** Composing is the costly part of a frame, so it happens only when a picture has changed. */
  private renderFrame() {
    const drawables = this.shown.flatMap(([{ picture, pictureVersion }, { clip, track }]) =>
      picture ? [{ clip, picture, pictureVersion, onMainTrack: track.kind === "video" }] : [],
    );
    const scene = drawables
      .map(({ clip, pictureVersion }) => `${clip.id}:${pictureVersion}`)
      .join();
    if (scene === this.drawnScene) return;
    this.drawnScene = scene;
    if (this.project) this.compositor.draw(drawables);
    else this.compositor.clear();
  }
}
