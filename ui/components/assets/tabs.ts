import type { MessageKey } from "../../i18n/translate";
import type { AssetKind } from "../../model/types";

interface SubTab {
  id: string;
  label: MessageKey;
  /** Lists the local library, all of it or one kind. */
  library?: AssetKind | "all";
}

interface Tab {
  id: "local" | "text" | "subtitle" | "work";
  icon: string;
  label: MessageKey;
  subTabs: [SubTab, ...SubTab[]];
}

export const TABS: [Tab, ...Tab[]] = [
  {
    id: "local",
    icon: "■",
    label: "asset.tabs.local",
    subTabs: [
      { id: "project", label: "asset.sub.project" },
      { id: "local-media", label: "asset.sub.localMedia", library: "all" },
      { id: "local-video", label: "asset.sub.localVideo", library: "video" },
      { id: "local-image", label: "asset.sub.localImage", library: "image" },
      { id: "local-music", label: "asset.sub.localMusic", library: "audio" },
    ],
  },
  {
    id: "text",
    icon: "T",
    label: "asset.tabs.text",
    subTabs: [{ id: "text-all", label: "common.all" }],
  },
  {
    id: "subtitle",
    icon: "CC",
    label: "asset.tabs.subtitle",
    subTabs: [{ id: "subtitle-import", label: "asset.sub.subtitleImport" }],
  },
  {
    id: "work",
    icon: "★",
    label: "asset.tabs.work",
    subTabs: [{ id: "work-all", label: "common.all" }],
  },
];
