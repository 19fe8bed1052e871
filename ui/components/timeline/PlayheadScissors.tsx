import { useState } from "react";
import { useI18n } from "../../i18n/I18nProvider";
import { clamp } from "../../model/math";
import { TRACK_HEADER_WIDTH_PX } from "../../model/timelineView";
import { classNames } from "../common/classNames";
import { Icon } from "../common/Icon";
import { ICONS } from "./icons";
import type { LaneViewport } from "./useLaneViewport";
import type { Scrub } from "./useScrub";

const SCISSORS_HALF_WIDTH_PX = 14;
const SCISSORS_HEIGHT_PX = 48;
const INITIAL_TOP_PX = 64;
const MIN_TOP_PX = 4;
const TOOLTIP_DROP_PX = 8;
const TOOLTIP_HEIGHT_PX = 64;
/** Left of this, counted from the panel's edge, the tooltip has no room on the playhead's left. */
const TOOLTIP_FLIP_PX = 350;

interface PlayheadScissorsProps {
  /** The playhead's place in the viewport. */
  viewportX: number;
  viewport: LaneViewport;
  timecode: string;
  isPlaying: boolean;
  isPlayheadHovered: boolean;
  scrub: Scrub;
}

/** The grip on the playhead, which splits on a click, and the playhead's tooltip. */
export function PlayheadScissors(props: PlayheadScissorsProps) {
  const { viewportX, viewport, timecode, isPlaying, isPlayheadHovered, scrub } = props;
  const { t } = useI18n();
  const [isHovered, setHovered] = useState(false);
  if (isPlaying && isHovered) setHovered(false);
  // A share of the viewport's height, so that the scissors keep their place when it is resized.
  const [topShare, setTopShare] = useState<number | null>(null);
  /** Keeps something of that height inside the viewport. */
  const fit = (topPx: number, heightPx: number) =>
    clamp(topPx, MIN_TOP_PX, viewport.height - heightPx);
  if (topShare === null && viewport.height > 0) {
    setTopShare(fit(INITIAL_TOP_PX, SCISSORS_HEIGHT_PX) / viewport.height);
  }

  const topPx = fit(Math.round((topShare ?? 0) * viewport.height), SCISSORS_HEIGHT_PX);
  const x = viewport.scrollLeft + viewportX;
  const flipped = TRACK_HEADER_WIDTH_PX + viewportX < TOOLTIP_FLIP_PX;

  return (
    <>
      {!isPlaying && (
        <div
          className={classNames("playhead-scissors", scrub.held === "scissors" && "dragging")}
          style={{ left: x - SCISSORS_HALF_WIDTH_PX, top: viewport.scrollTop + topPx }}
          onPointerDown={(event) =>
            scrub.onScissorsPress(event, (newTopPx) => setTopShare(newTopPx / viewport.height))
          }
          onPointerEnter={() => setHovered(true)}
          onPointerLeave={() => setHovered(false)}
        >
          <div className="playhead-scissors-pill">
            <Icon className="playhead-scissors-icon" path={ICONS.scissors} />
          </div>
        </div>
      )}
      {(isHovered || isPlayheadHovered || scrub.held) && (
        <div
          className={classNames("scissor-tooltip", flipped && "flip-right")}
          style={{
            left: x + (flipped ? SCISSORS_HALF_WIDTH_PX : -SCISSORS_HALF_WIDTH_PX),
            top: viewport.scrollTop + fit(topPx + TOOLTIP_DROP_PX, TOOLTIP_HEIGHT_PX),
          }}
        >
          {isHovered && !scrub.held && (
            <div className="scissor-tooltip-split">{t("timeline.scissor.splitHint")}</div>
          )}
          <div className="scissor-tooltip-drag">{t("timeline.scissor.dragHint")}</div>
          <div className="scissor-tooltip-time">{timecode}</div>
        </div>
      )}
    </>
  );
}
