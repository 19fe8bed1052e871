import { memo } from "react";
import { useI18n } from "../../i18n/I18nProvider";
import type { MessageKey } from "../../i18n/translate";
import type { TrackFlag } from "../../model/timelineEdits";
import { TRACK_KIND_ORDER } from "../../model/tracks";
import type { KivoTrack, TrackKind } from "../../model/types";
import { classNames } from "../common/classNames";

export type TrackToggles = Record<
  "onToggleLocked" | "onToggleMuted" | "onToggleHidden",
  (trackId: string) => void
>;

interface TrackSwitch {
  control: string;
  flag: TrackFlag;
  toggle: keyof TrackToggles;
  kinds: readonly TrackKind[];
  /** The label names what a click does; the symbol shows the state. */
  set: [label: MessageKey, symbol: string];
  clear: [label: MessageKey, symbol: string];
}

const SWITCHES: TrackSwitch[] = [
  {
    control: "lock",
    flag: "locked",
    toggle: "onToggleLocked",
    kinds: TRACK_KIND_ORDER,
    set: ["track.unlock", "🔒"],
    clear: ["track.lock", "🔓"],
  },
  {
    control: "mute",
    flag: "muted",
    toggle: "onToggleMuted",
    kinds: ["video", "pip", "music", "voice"],
    set: ["track.unmute", "🔇"],
    clear: ["track.mute", "🔊"],
  },
  {
    control: "visibility",
    flag: "hidden",
    toggle: "onToggleHidden",
    kinds: ["video", "pip", "text", "subtitle"],
    set: ["track.show", "\u{1F441}\uFE0F\u200D\u{1F5E8}\uFE0F"],
    clear: ["track.hide", "\u{1F441}\uFE0F"],
  },
];

interface TrackHeaderProps extends TrackToggles {
  track: KivoTrack;
  uiOrderIndex: number;
}

export const TrackHeader = memo(function TrackHeader(props: TrackHeaderProps) {
  const { track, uiOrderIndex } = props;
  const { t } = useI18n();
  const switches = SWITCHES.filter(({ kinds }) => kinds.includes(track.kind));
  return (
    <div className="track-header" data-ui-order={uiOrderIndex} data-render-order={-uiOrderIndex}>
      <span className="track-name" title={track.name}>
        {track.name}
      </span>
      <div className="track-controls">
        {switches.map(({ control, flag, toggle, set, clear }) => {
          const [label, symbol] = track[flag] ? set : clear;
          return (
            <button
              key={control}
              type="button"
              className={classNames("track-btn", track[flag] && "active")}
              data-control={control}
              title={t(label)}
              aria-label={t(label)}
              onClick={() => props[toggle](track.id)}
            >
              {symbol}
            </button>
          );
        })}
      </div>
    </div>
  );
});
