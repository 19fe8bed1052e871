import { memo } from "react";
import { useI18n } from "../../i18n/I18nProvider";
import { SUBTITLE_GROUP_ASSET_ID } from "../../model/constants";
import { sourceKind } from "../../model/media";
import { AudioEditPanel } from "./clip/AudioEditPanel";
import { ImageEditPanel } from "./clip/ImageEditPanel";
import { VideoEditPanel } from "./clip/VideoEditPanel";
import type { InspectorProps } from "./InspectorProps";
import { ProjectInfoPanel } from "./ProjectInfoPanel";
import { SubtitleGroupPanel } from "./text/SubtitleGroupPanel";
import { TextEditPanel } from "./text/TextEditPanel";
import "./inspector.css";

const CLIP_PANELS = {
  text: TextEditPanel,
  image: ImageEditPanel,
  video: VideoEditPanel,
  audio: AudioEditPanel,
};

/** The right-hand pane: the settings of the selected clip, or the facts of the project. */
export const InspectorPanel = memo(function InspectorPanel(props: InspectorProps) {
  const { project, projectPath, hasFile, selectedClips } = props;
  const { t } = useI18n();
  if (!project) return null;

  const [clip, ...others] = selectedClips;
  if (!clip) return <ProjectInfoPanel project={project} path={hasFile ? projectPath : null} />;
  if (others.length > 0) {
    return (
      <div className="panel">
        <div className="panel-body">
          <div className="asset-empty inspector-notice">
            {t("inspector.multiSelectUnsupported")}
          </div>
        </div>
      </div>
    );
  }

  const ClipPanel =
    clip.asset_id === SUBTITLE_GROUP_ASSET_ID
      ? SubtitleGroupPanel
      : CLIP_PANELS[sourceKind(project, clip.asset_id)];
  return <ClipPanel {...props} project={project} clip={clip} />;
});
