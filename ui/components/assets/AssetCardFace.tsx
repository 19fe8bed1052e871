import "./assetCards.css";
import { filePathToAssetUrl } from "../../bridge/host";
import { useI18n } from "../../i18n/I18nProvider";
import { getMediaItemDisplayName } from "../../model/media";
import type { MediaItem } from "../../model/types";

const PLACEHOLDER_GLYPHS = { video: "🎬", image: "🖼️", audio: "🎵" };

/** A medium's picture and title, as its card and the copy that follows a drag show them. */
export function AssetCardFace({ item }: { item: MediaItem }) {
  const { t } = useI18n();
  const name = getMediaItemDisplayName(item);
  return (
    <>
      {item.thumbPath ? (
        <img
          className="asset-thumb"
          src={filePathToAssetUrl(item.thumbPath)}
          alt=""
          loading="lazy"
          draggable={false}
        />
      ) : (
        <div className={`asset-thumb placeholder ${item.assetKind}`}>
          {item.assetKind === "text"
            ? t("asset.staticSubtitle")
            : PLACEHOLDER_GLYPHS[item.assetKind]}
        </div>
      )}
      <div className="asset-card-title" title={name}>
        {name}
      </div>
    </>
  );
}
