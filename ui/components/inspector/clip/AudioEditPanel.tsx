import { useI18n } from "../../../i18n/I18nProvider";
import type { ClipPanelProps } from "../InspectorProps";
import { Panel } from "../Panel";
import { SoundSettings } from "./settings";

export function AudioEditPanel(props: ClipPanelProps) {
  const { t } = useI18n();
  return (
    <Panel title={t("editor.audio.title")}>
      <SoundSettings {...props} />
    </Panel>
  );
}
