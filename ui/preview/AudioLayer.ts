import type { ActiveClip } from "./activeClips";
import { EffectChain } from "./EffectChain";
import { MediaLayer, type Transport } from "./MediaLayer";
import { createHiddenElement } from "./slots";

/** A music or voice-over slot, whose sound runs through the effects. */
export class AudioLayer extends MediaLayer<HTMLAudioElement> {
  private readonly effects: EffectChain;

  constructor(audioCtx: AudioContext, output: AudioNode) {
    super(createHiddenElement("audio"), audioCtx, output);
    this.effects = new EffectChain(audioCtx, this.sourceNode, this.gainNode);
  }

  override sync(entry: ActiveClip, transport: Transport) {
    this.effects.apply(entry.clip.audio_adjustments);
    super.sync(entry, transport);
  }
}
