import { type ReactNode, useState } from "react";
import { TabBar } from "../fields/TabBar";
import { Panel } from "../Panel";
import "./clip-panels.css";

type Tab = "basic" | "visual" | "audio";

interface TabbedPanelProps {
  title: string;
  /** The content of each tab, in the tabs' order. */
  pages: Partial<Record<Tab, ReactNode>>;
}

export function TabbedPanel({ title, pages }: TabbedPanelProps) {
  const [tab, setTab] = useState<Tab>("basic");
  const tabBar = (
    <TabBar
      className="transform-tab-bar"
      tabClassName="transform-tab"
      tabs={Object.keys(pages) as Tab[]}
      labelKey={(name) => `editor.tab.${name}`}
      open={tab}
      onOpen={setTab}
    />
  );
  return (
    <Panel title={title} tabBar={tabBar} page={tab}>
      {pages[tab]}
    </Panel>
  );
}
