import type { ActiveClip } from "./activeClips";
import { MediaLayer, type Transport } from "./MediaLayer";
import { createHiddenElement, type PictureSlot } from "./slots";

/** A video slot. Its sound has a level but no effects. */
export class VideoLayer extends MediaLayer<HTMLVideoElement> implements PictureSlot {
  pictureVersion = 0;
  /**
   * The shortest time between two frames of the slot's clip that playing has shown, in
   * milliseconds of its source; 0 until two have been shown.
   */
  frameSpanMs = 0;
  /**
   * The element has reached the slot's clip. From then on it can be drawn even during a seek: the
   * web view keeps the frame from before, which spares a copy of it.
   */
  private hasFrame = false;
  private frameCallbackId = 0;
  private pacingCallbackId = 0;
  /** The source time of the frame last shown while playing, or null after a stop or a seek. */
  private lastShownS: number | null = null;

  constructor(
    audioCtx: AudioContext,
    output: AudioNode,
    private readonly onPicture: () => void,
  ) {
    super(createHiddenElement("video"), audioCtx, output);
    this.element.playsInline = true;
    this.sourceNode.connect(this.gainNode);
    this.element.addEventListener("loadedmetadata", () => {
      // Opened for its sound only: nothing of it would ever be drawn.
      if (this.element.videoWidth === 0) this.cannotShow();
    });
    this.element.addEventListener("loadeddata", this.announceFrame);
    this.element.addEventListener("seeked", this.announceFrame);
  }

  get picture() {
    return this.hasFrame ? this.element : null;
  }

  override sync(entry: ActiveClip, transport: Transport) {
    super.sync(entry, transport);
    if (this.element.paused) return;
    this.pictureVersion++;
    if (!this.pacingCallbackId) {
      this.pacingCallbackId = this.element.requestVideoFrameCallback(this.learnFrameSpan);
    }
  }

  override pause() {
    super.pause();
    this.stopPacing();
  }

  override release() {
    super.release();
    this.stopPacing();
  }

  protected override isMuted(entry: ActiveClip) {
    return super.isMuted(entry) || entry.clip.source_audio_enabled === false;
  }

  protected override take(entry: ActiveClip) {
    super.take(entry);
    this.hasFrame = false;
    this.frameSpanMs = 0;
    this.stopPacing();
  }

  protected override seekTo(positionS: number) {
    super.seekTo(positionS);
    this.lastShownS = null;
    // The new frame travels by another thread, and may arrive just after "seeked".
    this.element.cancelVideoFrameCallback(this.frameCallbackId);
    this.frameCallbackId = this.element.requestVideoFrameCallback(this.announceFrame);
  }

  private readonly learnFrameSpan = (_now: number, { mediaTime }: VideoFrameCallbackMetadata) => {
    if (this.lastShownS !== null && mediaTime > this.lastShownS) {
      const spanMs = (mediaTime - this.lastShownS) * 1000;
      this.frameSpanMs = this.frameSpanMs ? Math.min(this.frameSpanMs, spanMs) : spanMs;
    }
    this.lastShownS = mediaTime;
    this.pacingCallbackId = this.element.requestVideoFrameCallback(this.learnFrameSpan);
  };

  private stopPacing() {
    this.element.cancelVideoFrameCallback(this.pacingCallbackId);
    this.pacingCallbackId = 0;
    this.lastShownS = null;
  }

  private readonly announceFrame = () => {
    const { readyState, seeking, videoWidth, HAVE_CURRENT_DATA } = this.element;
    if (readyState < HAVE_CURRENT_DATA || seeking || videoWidth === 0) return;
    this.hasFrame = true;
    this.pictureVersion++;
    this.onPicture();
  };
}
