import "./assets.css";
import { memo, useMemo, useRef, useState } from "react";
import { useI18n } from "../../i18n/I18nProvider";
import { usedOnTimeline } from "../../model/assets";
import { STATIC_TEXT_ASSET_ID } from "../../model/constants";
import type { KivoProject, MediaItem, WorkItem } from "../../model/types";
import { classNames } from "../common/classNames";
import { type AssetCardProps, AssetGrid } from "./AssetGrid";
import { TABS } from "./tabs";
import { useIsNarrowerThan } from "./useIsNarrowerThan";
import { type WorkRowActions, WorksList } from "./WorksList";

/** What the side column and the content need to stand side by side. */
const SIDE_BY_SIDE_WIDTH_PX = 420;

const STATIC_TEXT_ITEM: MediaItem = {
  id: STATIC_TEXT_ASSET_ID,
  path: STATIC_TEXT_ASSET_ID,
  addedAtMs: 0,
  assetKind: "text",
  mediaInfo: null,
  thumbPath: null,
};

interface AssetsPanelProps extends AssetCardProps, WorkRowActions {
  project: KivoProject | null;
  mediaItems: MediaItem[];
  localLibraryItems: MediaItem[];
  workItems: WorkItem[];
  onImport: () => void;
  onImportToLocalLibrary: () => void;
  onImportSubtitle: () => void;
  onDeleteAsset: (item: MediaItem) => void;
}

export const AssetsPanel = memo(function AssetsPanel(props: AssetsPanelProps) {
  const { project, selectedMediaPath, onSelectMedia, onAssetPointerDown, pressedAssetId } = props;
  const { t } = useI18n();
  const [tab, setTab] = useState(TABS[0]);
  const [chosenSubTab, setChosenSubTab] = useState(tab.subTabs[0]);
  const [searchText, setSearchText] = useState("");
  const panel = useRef<HTMLDivElement>(null);
  const isNarrow = useIsNarrowerThan(panel, SIDE_BY_SIDE_WIDTH_PX);
  const isUsed = useMemo(() => usedOnTimeline(project), [project]);

  const { library } = chosenSubTab;
  const grid = {
    searchText,
    isUsed,
    selectedMediaPath,
    onSelectMedia,
    onAssetPointerDown,
    pressedAssetId,
  };
  return (
    <div ref={panel} className={classNames("panel asset-area", isNarrow && "narrow")}>
      <div className="asset-top-tabs" role="tablist">
        {TABS.map((option) => (
          <button
            key={option.id}
            className={classNames("asset-tab", option === tab && "active")}
            role="tab"
            aria-selected={option === tab}
            title={t(option.label)}
            onClick={() => {
              setTab(option);
              setChosenSubTab(option.subTabs[0]);
            }}
          >
            <span className="asset-tab-icon">{option.icon}</span>
            <span className="asset-tab-label">{t(option.label)}</span>
          </button>
        ))}
      </div>
      <div className="asset-body">
        <div className={classNames("asset-subnav", tab.subTabs.length === 1 && "single")}>
          {tab.subTabs.map((option) => (
            <button
              key={option.id}
              className={classNames("subnav-item", option === chosenSubTab && "selected")}
              onClick={() => setChosenSubTab(option)}
            >
              {t(option.label)}
            </button>
          ))}
        </div>
        <div className="asset-content">
          {tab.id === "local" && (
            <>
              <div className="asset-toolbar">
                <button
                  className="mini-btn"
                  onClick={() => (library ? props.onImportToLocalLibrary() : props.onImport())}
                >
                  {t(library ? "asset.toolbar.importLocal" : "asset.toolbar.importProject")}
                </button>
                <div className="asset-search">
                  <input
                    className="asset-search-input"
                    placeholder={t("asset.toolbar.searchPlaceholder")}
                    value={searchText}
                    onChange={(event) => setSearchText(event.target.value)}
                  />
                </div>
              </div>
              <AssetGrid
                {...grid}
                items={
                  library
                    ? props.localLibraryItems.filter(
                        (item) => library === "all" || item.assetKind === library,
                      )
                    : props.mediaItems
                }
                emptyText={t(library ? "asset.empty.local" : "asset.empty.project")}
                onDelete={props.onDeleteAsset}
              />
            </>
          )}
          {tab.id === "text" && (
            <AssetGrid {...grid} items={[STATIC_TEXT_ITEM]} emptyText={t("asset.empty.generic")} />
          )}
          {tab.id === "subtitle" && (
            <div className="asset-subtitle-import">
              <button onClick={() => props.onImportSubtitle()}>
                {t("asset.subtitle.importButton")}
              </button>
              {t("asset.subtitle.importHint")}
            </div>
          )}
          {tab.id === "work" && (
            <WorksList
              workItems={props.workItems}
              currentProjectId={project?.project_id}
              onOpenWork={props.onOpenWork}
              onCopyWork={props.onCopyWork}
              onRevealWork={props.onRevealWork}
              onDeleteWork={props.onDeleteWork}
            />
          )}
        </div>
      </div>
    </div>
  );
});
