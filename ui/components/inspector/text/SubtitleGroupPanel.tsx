import { useI18n } from "../../../i18n/I18nProvider";
import { formatDurationTimecode } from "../../../model/timecode";
import type { ClipPanelProps } from "../InspectorProps";
import { Panel } from "../Panel";
import { TextBox } from "./TextBox";

/** The line of an imported subtitle file that is picked on the timeline, else a summary. */
export function SubtitleGroupPanel(props: ClipPanelProps) {
  const { clip, selectedSubtitleItemIndex: picked, onUpdateSubtitleItem } = props;
  const { t } = useI18n();
  const lines = clip.subtitle_items ?? [];
  const index = picked?.clipId === clip.id ? picked.index : -1;
  const line = lines[index];

  if (!line) {
    return (
      <Panel title={t("inspector.subtitle.group")}>
        <div className="transform-section">
          <div className="inspector-note">
            {t("inspector.subtitle.count", { count: lines.length })}
          </div>
          <div className="inspector-hint">{t("inspector.subtitle.editHint")}</div>
        </div>
      </Panel>
    );
  }

  const caption = t("inspector.subtitle.currentLine", {
    start: formatDurationTimecode(line.start_ms),
    end: formatDurationTimecode(line.end_ms),
  });
  return (
    <Panel title={t("inspector.subtitle.edit")}>
      <div className="transform-section">
        <div className="inspector-hint">{caption}</div>
        <TextBox
          {...props}
          label={caption}
          placeholder={t("inspector.subtitle.placeholder")}
          text={line.text}
          onChange={(text) => onUpdateSubtitleItem(clip.id, index, text)}
        />
      </div>
    </Panel>
  );
}
