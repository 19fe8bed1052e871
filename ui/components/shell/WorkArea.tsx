import "./shell.css";
import type { ReactNode } from "react";
import { MultiSplitPane, SplitPane } from "../splitPanes/ResizablePanels";

type WorkAreaProps = Record<"assets" | "preview" | "inspector" | "timeline", ReactNode>;

/** The four panels in their resizable panes. */
export function WorkArea({ assets, preview, inspector, timeline }: WorkAreaProps) {
  return (
    <div className="work-area">
      <SplitPane axis="y" initialSize={0.65} minSize={150} maxSize={2000}>
        <MultiSplitPane axis="x" panelSizes={[0.25, 0.45, 0.3]} minSizes={[150, 200, 150]}>
          <div className="asset-panel">
            <div className="media-panel-wrapper">{assets}</div>
          </div>
          <div className="preview-panel">
            <div className="preview-panel-wrapper">{preview}</div>
          </div>
          <div className="inspector-panel">
            <div className="inspector-panel-wrapper">{inspector}</div>
          </div>
        </MultiSplitPane>
        <div className="timeline-panel-container">
          <div className="timeline-wrapper">{timeline}</div>
        </div>
      </SplitPane>
    </div>
  );
}
