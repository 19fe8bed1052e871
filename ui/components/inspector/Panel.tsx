import type { ReactNode } from "react";

interface PanelProps {
  title: string;
  /** Stands beside the title. */
  tabBar?: ReactNode;
  /** The body scrolls back to its top when this changes. */
  page?: string;
  children: ReactNode;
}

export function Panel({ title, tabBar, page, children }: PanelProps) {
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
      <div key={page} className="panel-body">
        {children}
      </div>
    </div>
  );
}
