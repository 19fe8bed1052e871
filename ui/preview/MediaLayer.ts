import { filePathToAssetUrl } from "../bridge/host";
import { clamp } from "../model/math";
import { clipSpeed, sourceTimeMs } from "../model/project";
import { previewSources } from "./previewSources";
import type { ActiveClip } from "./activeClips";
import type { Slot } from "./slots";
import { clipLevel } from "./sound";

export interface Transport {
  timeMs: number;
  playing: boolean;
  rate: number;
}

/** How far a running element may stray, at normal speed, before it is put back. */
const DRIFT_TOLERANCE_S = 0.5;
const STILL_TOLERANCE_S = 0.0005;
/**
 * Timeline times are frame times rounded to milliseconds, so they may lie just before the frame
 * they mean. The nudge also makes an element at 0 seek, which it must do to show a picture.
 */
const FRAME_NUDGE_MS = 1;
/** The most that a running element is sent ahead of the clock, in seconds of real time. */
const MAX_SEEK_LEAD_S = 3;

const clampMediaPlaybackRate = (rate: number) => clamp(rate, 0.0625, 16);

/** Keeps a media element at its clip's position, speed and level, touching it as seldom as it can. */
export abstract class MediaLayer<Element extends HTMLMediaElement> implements Slot {
  currentClipId: string | null = null;
  currentAssetPath: string | null = null;
  /** The medium itself, whose preview copy `currentAssetPath` may be. */
  private currentSourcePath: string | null = null;
  protected readonly sourceNode: MediaElementAudioSourceNode;
  protected readonly gainNode: GainNode;
  /** Where the element was last sent, until it runs on from there. */
  private heldAtS: number | null = null;
  /** When the pending seek began, by the page's clock. */
  private seekStartMs: number | null = null;
  /** How long the element's last seek took: the clock runs on meanwhile. */
  private lastSeekMs = 0;

  constructor(
    readonly element: Element,
    audioCtx: AudioContext,
    output: AudioNode,
  ) {
    element.preload = "auto";
    element.addEventListener("error", () => this.cannotShow());
    element.addEventListener("seeked", () => {
      if (this.seekStartMs !== null) this.lastSeekMs = performance.now() - this.seekStartMs;
      this.seekStartMs = null;
    });
    this.sourceNode = audioCtx.createMediaElementSource(element);
    this.gainNode = audioCtx.createGain();
    this.gainNode.connect(output);
  }

  sync(entry: ActiveClip, transport: Transport) {
    const { element } = this;
    const { clip } = entry;
    const arrived = this.currentClipId !== clip.id || this.currentAssetPath !== entry.assetPath;
    if (arrived) this.take(entry);

    const speed = clipSpeed(clip);
    const rate = clampMediaPlaybackRate(transport.rate * speed);
    if (Math.abs(element.playbackRate - rate) > 0.01) element.playbackRate = rate;

    const elapsedMs = Math.max(0, transport.timeMs - clip.start_ms);
    const level = this.isMuted(entry) ? 0 : clipLevel(clip, elapsedMs);
    if (this.gainNode.gain.value !== Math.fround(level)) this.gainNode.gain.value = level;

    const sourceMs = sourceTimeMs(clip, clip.start_ms + elapsedMs);
    const targetS = (sourceMs + FRAME_NUDGE_MS * Math.max(1, speed)) / 1000;
    if (transport.playing && !entry.cued && !arrived) this.run(targetS, DRIFT_TOLERANCE_S * speed);
    else this.holdAt(targetS);
  }

  pause() {
    if (!this.element.paused) this.element.pause();
  }

  release() {
    this.currentClipId = null;
    this.currentAssetPath = null;
    this.currentSourcePath = null;
    this.element.pause();
    this.element.removeAttribute("src");
    // Only a reload makes the element let go of its decoder and its file.
    this.element.load();
  }

  /**
   * The web view cannot show the medium itself, whatever it found when it tried it: a copy is
   * made, which the slot then takes.
   */
  protected cannotShow() {
    const source = this.currentSourcePath;
    if (source && source === this.currentAssetPath) previewSources.failedInPage(source);
  }

  protected isMuted({ track }: ActiveClip) {
    return track.muted;
  }

  protected take({ clip, assetPath, sourcePath }: ActiveClip) {
    if (assetPath !== this.currentAssetPath) this.element.src = filePathToAssetUrl(assetPath);
    this.currentSourcePath = sourcePath;
    this.heldAtS = null;
    this.currentClipId = clip.id;
    this.currentAssetPath = assetPath;
  }

  protected seekTo(positionS: number) {
    this.seekStartMs = performance.now();
    this.element.currentTime = positionS;
  }

  private holdAt(targetS: number) {
    this.pause();
    if (this.heldAtS !== null && Math.abs(this.heldAtS - targetS) < STILL_TOLERANCE_S) return;
    this.heldAtS = targetS;
    this.seekTo(targetS);
  }

  private run(targetS: number, toleranceS: number) {
    const { element } = this;
    if (element.seeking || element.readyState < element.HAVE_CURRENT_DATA) return;
    this.heldAtS = null;
    // A clip may outlast its source. The element then stays on its last frame: started again, it
    // would jump to the beginning.
    const reachableS = Math.min(targetS, element.duration);
    if (Math.abs(element.currentTime - reachableS) > toleranceS) {
      // Sent where the clock will be once the seek is done. Sent where the clock is, an element
      // whose seeks take longer than the tolerance would chase it for good, and never play.
      const leadS = Math.min(this.lastSeekMs / 1000, MAX_SEEK_LEAD_S) * element.playbackRate;
      this.seekTo(Math.min(targetS + leadS, element.duration));
    } else if (element.paused && !element.ended) {
      element.play().catch((error: unknown) => {
        // A pause or a new source cuts a start short, which is no refusal.
        if (!(error instanceof DOMException && error.name === "AbortError")) {
          console.warn("[PlaybackEngine] A media element refused to play:", error);
        }
      });
    }
  }
}
