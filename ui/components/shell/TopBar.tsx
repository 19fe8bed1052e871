import type { ReactNode } from "react";
import { useI18n } from "../../i18n/I18nProvider";
import { LanguageSelector } from "./LanguageSelector";

interface TopBarProps {
  hasProject: boolean;
  onProjectNew: () => void;
  onProjectOpen: () => void;
  onSave: () => void;
  onSaveAs: () => void;
  onExport: () => void;
  /** Shown at the right end. */
  children?: ReactNode;
}

export function TopBar({ hasProject, children, ...actions }: TopBarProps) {
  const { t } = useI18n();
  const buttons = [
    ["topbar.newProject", actions.onProjectNew, true],
    ["topbar.openProject", actions.onProjectOpen, true],
    ["topbar.saveProject", actions.onSave, hasProject],
    ["topbar.saveAs", actions.onSaveAs, hasProject],
    ["topbar.exportVideo", actions.onExport, hasProject],
  ] as const;
  return (
    <div className="top-bar">
      <div className="top-bar-main">
        {buttons.map(([label, action, enabled]) => (
          <button key={label} disabled={!enabled} onClick={() => action()}>
            {t(label)}
          </button>
        ))}
      </div>
      <div className="top-bar-side">
        <LanguageSelector />
        {children}
      </div>
    </div>
  );
}
