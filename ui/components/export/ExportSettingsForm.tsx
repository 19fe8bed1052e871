import { useI18n } from "../../i18n/I18nProvider";
import { computeExportSize, type ExportSettings } from "../../model/exportSettings";
import { projectFps, projectRatio } from "../../model/project";
import type { KivoProject } from "../../model/types";

interface ExportSettingsFormProps {
  project: KivoProject;
  settings: ExportSettings;
  onChange: (settings: ExportSettings) => void;
}

export function ExportSettingsForm({ project, settings, onChange }: ExportSettingsFormProps) {
  const { t } = useI18n();
  const ratio = projectRatio(project);

  const choice = <Name extends keyof ExportSettings>(
    name: Name,
    options: [value: ExportSettings[Name], label: string][],
  ) => (
    <label className="export-field">
      {t(`export.${name}`)}
      <select
        name={name}
        value={settings[name]}
        onChange={(event) => onChange({ ...settings, [name]: event.target.value })}
      >
        {options.map(([value, label]) => (
          <option key={value} value={value}>
            {label}
          </option>
        ))}
      </select>
    </label>
  );

  return (
    <div className="app-modal-body export-settings">
      <div className="export-note">{t("export.currentProjectRatio", { ratio })}</div>
      {choice("resolution", [
        ["original", t("export.preset.original", computeExportSize(ratio, "original"))],
        ["720p", t("export.preset.720p")],
        ["480p", t("export.preset.480p")],
      ])}
      <div className="export-note">
        {t("export.actualSize", computeExportSize(ratio, settings.resolution))}
      </div>
      {choice("frameRate", [
        ["project", t("export.projectFrameRate", { fps: projectFps(project) })],
        ["24", "24 fps"],
        ["30", "30 fps"],
        ["60", "60 fps"],
      ])}
      {choice("quality", [
        ["high", t("export.quality.high")],
        ["medium", t("export.quality.medium")],
        ["low", t("export.quality.low")],
      ])}
    </div>
  );
}
