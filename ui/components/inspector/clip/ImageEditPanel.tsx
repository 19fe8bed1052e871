import { useI18n } from "../../../i18n/I18nProvider";
import { replaceImage } from "../../../state/clipMedia";
import type { ClipPanelProps } from "../InspectorProps";
import { ActionButtons } from "./ActionButtons";
import { clipTransform } from "./clipTransform";
import { PictureSettings } from "./settings";
import { TabbedPanel } from "./TabbedPanel";
import { DurationRow } from "./timingRows";
import { TransformSection } from "./TransformSection";

export function ImageEditPanel(props: ClipPanelProps) {
  const { t } = useI18n();
  const { editing, transform } = clipTransform(props);
  const basic = (
    <div className="transform-panel">
      <ActionButtons
        actions={[
          { name: "flipVertical", run: transform.handleFlipVertical },
          { name: "flipHorizontal", run: transform.handleFlipHorizontal },
          { name: "rotate", run: transform.handleRotate },
          { name: "fitCanvas", run: transform.handleFitToCanvas },
          { name: "fillCanvas", run: transform.handleFillCanvas },
          { name: "replaceImage", run: () => replaceImage(props) },
          { name: "stretch", run: transform.handleStretchToCanvas },
        ]}
      />
      <TransformSection
        {...editing}
        labels={{ x: t("editor.axis.horizontalX"), y: t("editor.axis.verticalY") }}
      />
      <DurationRow {...props} />
    </div>
  );
  return (
    <TabbedPanel
      title={t("editor.image.title")}
      pages={{ basic, visual: <PictureSettings {...props} /> }}
    />
  );
}
