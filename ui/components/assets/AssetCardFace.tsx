import "./assetCards.css";
import { filePathToAssetUrl } from "../../bridge/host";
import { useI18n } from "../../i18n/I18nProvider";
import { getMediaItemDisplayName } from "../../model/media";
import type { MediaItem } from "../../model/types";
import { usePreviewSource, usePreviewSourceText } from "../../state/usePreviewSource";
import { Icon } from "../common/Icon";

const PLACEHOLDER_ICONS = {
  video: "M3 5h18v14H3zM10 9l5 3-5 3z",
  image: "M3 4h18v16H3zM3 17l6-6 5 5 2-2 5 4M16 8.5v.01",
  audio: "M9 18V5l11-2v13M9 18a3 3 0 1 1-6 0 3 3 0 0 1 6 0zM20 16a3 3 0 1 1-6 0 3 3 0 0 1 6 0z",
};

/** A medium's picture and title, as its card and the copy that follows a drag show them. */
export function AssetCardFace({ item }: { item: MediaItem }) {
  const { t } = useI18n();
  const name = getMediaItemDisplayName(item, t);
  // The kind of a medium that is still loading is a guess, on which no preview is prepared.
  const { source } = usePreviewSource(item.isLoading ? null : item.path, item.assetKind);
  const sourceText = usePreviewSourceText();
  const previewText = item.isLoading ? t("asset.loading") : sourceText(source);
  return (
    <>
      {previewText && (
        <div
          className={`asset-preview-status ${item.isLoading ? "loading" : (source?.status ?? "")}`}
          // The share that is done fills the strip, which shows it when the text is cut short.
          style={{
            backgroundSize: `${source?.status === "preparing" ? source.percent * 100 : 0}% 100%`,
          }}
          title={previewText}
          role="status"
        >
          {previewText}
        </div>
      )}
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
          {item.assetKind === "text" ? (
            t("asset.staticSubtitle")
          ) : (
            <Icon path={PLACEHOLDER_ICONS[item.assetKind]} />
          )}
        </div>
      )}
      <div className="asset-card-title" title={name}>
        {name}
      </div>
    </>
  );
}
