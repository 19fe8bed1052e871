import { useI18n } from "../../../i18n/I18nProvider";
import { detachAudio, restoreAudio } from "../../../state/clipMedia";
import { useReverseVideo } from "../../../state/useReverseVideo";
import { useVideoReplacement } from "../../../state/useVideoReplacement";
import type { ClipPanelProps } from "../InspectorProps";
import { ReplaceVideoModal } from "../replace-video/ReplaceVideoModal";
import { ActionButtons } from "./ActionButtons";
import { clipTransform } from "./clipTransform";
import { PictureSettings, SoundSettings } from "./settings";
import { TabbedPanel } from "./TabbedPanel";
import { DurationRow, SpeedRow } from "./timingRows";
import { TransformSection } from "./TransformSection";

export function VideoEditPanel(props: ClipPanelProps) {
  const { t } = useI18n();
  const { editing, transform } = clipTransform(props);
  const { reversing, reverse } = useReverseVideo(props, props.onReverseFailed);
  const { pending, choose, confirm, cancel } = useVideoReplacement(props);

  const basic = (
    <div className="transform-panel">
      <ActionButtons
        actions={[
          { name: "flipVertical", run: transform.handleFlipVertical },
          { name: "flipHorizontal", run: transform.handleFlipHorizontal },
          { name: "reverseVideo", run: reverse, disabled: reversing },
          { name: "rotate", run: transform.handleRotate },
          { name: "fitCanvas", run: transform.handleFitToCanvas },
          { name: "fillCanvas", run: transform.handleFillCanvas },
          { name: "replaceVideo", run: choose },
          props.clip.source_audio_enabled === false
            ? { name: "restoreAudio", run: () => restoreAudio(props) }
            : { name: "separateAudio", run: () => detachAudio(props, props.projectPath) },
          { name: "stretch", run: transform.handleStretchToCanvas },
        ]}
      />
      <TransformSection
        {...editing}
        labels={{ x: t("editor.axis.horizontal"), y: t("editor.axis.vertical") }}
      />
      <SpeedRow {...props} />
      <DurationRow {...props} />
    </div>
  );
  return (
    <>
      <TabbedPanel
        title={t("editor.video.title")}
        pages={{
          basic,
          visual: <PictureSettings {...props} />,
          audio: <SoundSettings {...props} />,
        }}
      />
      {pending && (
        <ReplaceVideoModal
          key={pending.newVideoPath}
          pending={pending}
          onConfirm={confirm}
          onCancel={cancel}
        />
      )}
    </>
  );
}
