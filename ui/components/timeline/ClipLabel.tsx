import { filePathToAssetUrl } from "../../bridge/host";
import { fileName } from "../../model/media";
import { formatDurationTimecode } from "../../model/timecode";
import type { MediaItem } from "../../model/types";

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
}

export const mediumLabel = ({ assetKind, path, thumbPath }: MediaItem): Label => ({
  badge: assetKind,
  name: fileName(path) || (assetKind === "audio" ? "Audio" : "Unknown"),
  thumbPath,
});

export function ClipLabel({ badge, name, thumbPath, durationMs }: Label & { durationMs?: number }) {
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
        <div className={badgeClass} data-badge={badge}>
          {SYMBOLS[badge]}
        </div>
      )}
      <div className={isPicture ? "clip-content-info" : "clip-info"}>
        <div className="clip-file-name">{name}</div>
        {durationMs !== undefined && (
          <div className="clip-duration">{formatDurationTimecode(durationMs)}</div>
        )}
      </div>
    </div>
  );
}
