import type { ActiveClip } from "./activeClips";
import { MediaLayer } from "./MediaLayer";
import { createHiddenElement, type PictureSlot } from "./slots";

/** A video slot. Its sound has a level but no effects. */
export class VideoLayer extends MediaLayer<HTMLVideoElement> implements PictureSlot {
  pictureVersion = 0;
  /** The frame from before a seek, shown until the next one is there. */
  private readonly cacheCanvas = document.createElement("canvas");
  private hasCache = false;

  constructor(audioCtx: AudioContext, output: AudioNode, onPicture: () => void) {
    super(createHiddenElement("video"), audioCtx, output);
    this.element.playsInline = true;
    this.sourceNode.connect(this.gainNode);

    const announce = () => {
      if (!this.isReady) return;
      this.pictureVersion++;
      onPicture();
    };
    const watchFrames = () => {
      this.element.requestVideoFrameCallback(() => {
        watchFrames();
        announce();
      });
    };
    this.element.addEventListener("loadeddata", announce);
    this.element.addEventListener("seeked", announce);
    watchFrames();
  }

  get picture() {
    if (this.isReady) return this.element;
    return this.hasCache ? this.cacheCanvas : null;
  }

  private get isReady() {
    const { readyState, seeking, videoWidth } = this.element;
    return readyState >= this.element.HAVE_CURRENT_DATA && !seeking && videoWidth > 0;
  }

  protected override isMuted(entry: ActiveClip) {
    return super.isMuted(entry) || entry.clip.source_audio_enabled === false;
  }

  protected override take(entry: ActiveClip) {
    super.take(entry);
    this.hasCache = false;
  }

  protected override seekTo(positionS: number) {
    if (this.isReady) this.cacheFrame();
    super.seekTo(positionS);
  }

  private cacheFrame() {
    const { element, cacheCanvas } = this;
    if (cacheCanvas.width !== element.videoWidth) cacheCanvas.width = element.videoWidth;
    if (cacheCanvas.height !== element.videoHeight) cacheCanvas.height = element.videoHeight;
    cacheCanvas.getContext("2d", { alpha: false })?.drawImage(element, 0, 0);
    this.hasCache = true;
  }
}
