/** The playhead: it stands still, or runs at `rate` times real time from where it was last set. */
export class PlaybackClock {
  private baseTimelineMs = 0;
  private playStartPerfNow: number | null = null;
  private playbackRate = 1;

  get isPlaying() {
    return this.playStartPerfNow !== null;
  }

  get rate() {
    return this.playbackRate;
  }

  read(): number {
    const elapsedMs =
      this.playStartPerfNow === null ? 0 : performance.now() - this.playStartPerfNow;
    return this.baseTimelineMs + elapsedMs * this.playbackRate;
  }

  set(ms: number) {
    this.baseTimelineMs = ms;
    if (this.isPlaying) this.start();
  }

  setRate(rate: number) {
    this.set(this.read());
    this.playbackRate = rate;
  }

  start() {
    this.playStartPerfNow = performance.now();
  }

  stop() {
    this.baseTimelineMs = this.read();
    this.playStartPerfNow = null;
  }
}
