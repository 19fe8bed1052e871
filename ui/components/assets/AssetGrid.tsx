import type { PointerEvent } from "react";
import { useI18n } from "../../i18n/I18nProvider";
import { searchMedia } from "../../model/assets";
import type { MediaItem } from "../../model/types";
import { classNames } from "../common/classNames";
import { AssetCardFace } from "./AssetCardFace";

export interface AssetCardProps {
  selectedMediaPath: string | null;
  /** The medium whose card is held down to be dragged. */
  pressedAssetId: string | null;
  onSelectMedia: (path: string) => void;
  onAssetPointerDown: (event: PointerEvent<HTMLElement>, item: MediaItem) => void;
}

interface AssetGridProps extends AssetCardProps {
  items: MediaItem[];
  searchText: string;
  /** Shown when there are no items at all. */
  emptyText: string;
  isUsed: (item: MediaItem) => boolean;
  /** Absent for what is built in. */
  onDelete?: (item: MediaItem) => void;
}

export function AssetGrid({ items, searchText, emptyText, ...cards }: AssetGridProps) {
  const { t } = useI18n();
  const shown = searchMedia(items, searchText, t);
  return (
    <div className="asset-grid">
      {shown.length === 0 && (
        <div className="asset-empty">{items.length ? t("asset.empty.noMatch") : emptyText}</div>
      )}
      {shown.map((item) => (
        <AssetCard key={item.id} item={item} {...cards} />
      ))}
    </div>
  );
}

function AssetCard({
  item,
  selectedMediaPath,
  onSelectMedia,
  onAssetPointerDown,
  pressedAssetId,
  isUsed,
  onDelete,
}: AssetCardProps & Pick<AssetGridProps, "isUsed" | "onDelete"> & { item: MediaItem }) {
  const { t } = useI18n();
  const used = isUsed(item);
  return (
    <div
      className={classNames(
        "asset-card",
        item.path === selectedMediaPath && "selected",
        item.id === pressedAssetId && "asset-dragging",
      )}
      onClick={() => onSelectMedia(item.path)}
      onPointerDown={(event) => onAssetPointerDown(event, item)}
    >
      <div className="asset-type-badge">{t(`asset.type.${item.assetKind}`)}</div>
      {onDelete && (
        <button
          type="button"
          className={classNames("asset-delete-btn", used && "disabled")}
          title={t(used ? "asset.delete.disabledTitle" : "asset.delete.title")}
          disabled={used}
          onClick={(event) => {
            event.stopPropagation();
            onDelete(item);
          }}
        >
          ×
        </button>
      )}
      {used && <div className="asset-used-badge">✓</div>}
      <AssetCardFace item={item} />
    </div>
  );
}
