import { useI18n } from "../../i18n/I18nProvider";
import { fileName } from "../../model/media";
import { calculateTotalMs, projectFps, projectRatio } from "../../model/project";
import { formatTimecode } from "../../model/timecode";
import type { KivoProject } from "../../model/types";

interface ProjectInfoPanelProps {
  project: KivoProject;
  path: string | null;
}

export function ProjectInfoPanel({ project, path }: ProjectInfoPanelProps) {
  const { t } = useI18n();
  const fps = projectFps(project);
  const row = (label: string, value: string, tooltip = value) => (
    <div className="draft-info-row">
      <span className="draft-info-label">{label}</span>
      <span className="draft-info-value" title={tooltip}>
        {value}
      </span>
    </div>
  );
  return (
    <div className="panel draft-info-view">
      <div className="panel-header draft-info-header">{t("inspector.draft.header")}</div>
      <div className="panel-body">
        {row(t("inspector.draft.name"), project.name)}
        {path
          ? row(t("inspector.draft.path"), fileName(path), path)
          : row(t("inspector.draft.path"), t("common.notSaved"))}
        {row(t("inspector.draft.ratio"), projectRatio(project))}
        {row(t("inspector.draft.resolution"), "1920 x 1080")}
        {row(t("inspector.draft.fps"), `${fps} FPS`)}
        {row(t("inspector.draft.duration"), formatTimecode(calculateTotalMs(project), fps))}
      </div>
    </div>
  );
}
