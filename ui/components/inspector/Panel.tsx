import type { ReactNode } from "react";

interface PanelProps {
  title: string;
  /** Stands beside the title. */
  tabBar?: ReactNode;
  children: ReactNode;
}

export function Panel({ title, tabBar, children }: PanelProps) {
  const header = <div className="panel-header">{title}</div>;
  return (
    <div className="panel">
      {tabBar ? (
        <div className="panel-header-with-tabs">
          {header}
          {tabBar}
        </div>
      ) : (
        header
      )}
      <div className="panel-body">{children}</div>
    </div>
  );
}
