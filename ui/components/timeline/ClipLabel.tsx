import { filePathToAssetUrl } from "../../bridge/host";
import { useI18n } from "../../i18n/I18nProvider";
import { fileName } from "../../model/media";
import { formatDurationTimecode } from "../../model/timecode";
import type { MediaItem } from "../../model/types";
import { classNames } from "../common/classNames";

const SYMBOLS = {
  video: "🎬",
  image: "🖼️",
  audio: "🎵",
  text: "T",
  subtitle: "S",
  unknown: "📹",
  missing: "?",
};

/** What a clip's block or a drop preview says about itself. */
export interface Label {
  badge: keyof typeof SYMBOLS;
  name: string;
  thumbPath?: string | null;
  isLoading?: boolean;
}

export const mediumLabel = ({ assetKind, path, thumbPath, isLoading }: MediaItem): Label => ({
  badge: assetKind,
  name: fileName(path) || (assetKind === "audio" ? "Audio" : "Unknown"),
  thumbPath,
  isLoading,
});

/** More of a name than any screen could show in one line. */
const MOST_SHOWN_UNITS = 1000;

/** The start of a name: the page would lay out the whole of a title's text, however long. */
function shownName(name: string) {
  if (name.length <= MOST_SHOWN_UNITS) return name;
  const isPairCut = /[\uD800-\uDBFF]/.test(name.charAt(MOST_SHOWN_UNITS - 1));
  return name.slice(0, MOST_SHOWN_UNITS - (isPairCut ? 1 : 0));
}

export function ClipLabel(props: Label & { durationMs?: number }) {
  const { badge, name, thumbPath, isLoading, durationMs } = props;
  const { t } = useI18n();
  const isPicture = badge === "video" || badge === "image";
  const badgeClass = isPicture ? "clip-thumbnail-placeholder" : "clip-thumb placeholder";
  return (
    <div className="clip-content">
      {isPicture && thumbPath ? (
        <img
          className="clip-thumbnail"
          src={filePathToAssetUrl(thumbPath)}
          alt=""
          draggable={false}
        />
      ) : (
        <div className={classNames(badgeClass, isLoading && "loading")} data-badge={badge}>
          {SYMBOLS[badge]}
        </div>
      )}
      <div className={isPicture ? "clip-content-info" : "clip-info"}>
        <div className="clip-file-name">{shownName(name)}</div>
        {durationMs !== undefined && (
          <div className="clip-duration">
            {formatDurationTimecode(durationMs)}
            {isLoading && <span className="clip-loading"> · {t("asset.loading")}</span>}
          </div>
        )}
      </div>
    </div>
  );
}
