import { useI18n } from "../../../i18n/I18nProvider";
import { FALLBACK_TEXT_BOX, STATIC_TEXT_ASSET_ID } from "../../../model/constants";
import { findClip } from "../../../model/project";
import {
  MAX_FONT_SIZE,
  MIN_FONT_SIZE,
  patchTextLayout,
  resizeStaticText,
} from "../../../model/textEdits";
import { fontList, isVerticalText, textStyleOf } from "../../../model/textStyle";
import type { UpdateLayout } from "../../../model/transform";
import { OpacityRow, PercentRow, PositionRow, RotationRow, SliderRow } from "../fields/rows";
import type { ClipPanelProps } from "../InspectorProps";
import { Panel } from "../Panel";
import { TextBox } from "./TextBox";
import { TextFormattingToolbar } from "./TextFormattingToolbar";

/** The text and style of a static text or of a single subtitle line. */
export function TextEditPanel(props: ClipPanelProps) {
  const { clip, project, engine, onUpdateClipLayout } = props;
  const { t } = useI18n();
  const isStaticText = clip.asset_id === STATIC_TEXT_ASSET_ID;
  const layout = clip.layout ?? FALLBACK_TEXT_BOX;
  const { fontFamily, fontWeight, fontStyle, ...style } = textStyleOf(layout);
  const vertical = isVerticalText(layout);

  const updateLayout: UpdateLayout = (patch) =>
    onUpdateClipLayout(clip.id, patchTextLayout(layout, patch, engine?.getLogicalViewport().h));
  const editing = { layout, updateLayout };

  function onFontSize(fontSize: number) {
    if (isStaticText) updateLayout(resizeStaticText(layout, fontSize));
    else if (fontSize > 0) updateLayout({ fontSize });
  }

  return (
    <Panel title={t(isStaticText ? "inspector.staticSubtitle" : "asset.tabs.subtitle")}>
      <div className="transform-panel">
        <TextFormattingToolbar
          {...editing}
          showWeightStyleControls={findClip(project, clip.id)?.track.kind === "text"}
          importedFonts={props.importedFonts}
          onImportFont={() => props.onImportFontToLibrary(clip.id)}
          onDeleteFont={props.onDeleteFontFromLibrary}
        />
        <div className="transform-section">
          <div className="transform-label">{t("inspector.text.content")}</div>
          <TextBox
            {...props}
            label={t("inspector.text.content")}
            placeholder={t("inspector.text.placeholder")}
            text={clip.content ?? ""}
            font={{ fontFamily: fontList(fontFamily), fontWeight, fontStyle }}
            onChange={(text) => props.onUpdateClipContent(clip.id, text)}
          />
        </div>
        <SliderRow
          label={t("inspector.text.scale")}
          min={MIN_FONT_SIZE}
          max={MAX_FONT_SIZE}
          unit="px"
          value={style.fontSize}
          onChange={onFontSize}
        />
        <PercentRow
          label={t("inspector.text.backgroundOpacity")}
          value={style.backgroundColorOpacity}
          onChange={(backgroundColorOpacity) => updateLayout({ backgroundColorOpacity })}
        />
        <div className="transform-label inspector-section-title">
          {t("inspector.transform.section")}
        </div>
        <PositionRow
          {...editing}
          label={t("inspector.transform.position")}
          axisLabels={{ x: "X", y: "Y" }}
          home={FALLBACK_TEXT_BOX}
        />
        <OpacityRow {...editing} label={t("inspector.transform.opacity")} />
        <RotationRow
          {...editing}
          label={t("inspector.transform.rotation")}
          unit="deg"
          disabled={vertical}
        />
        {vertical && (
          <div className="inspector-hint">{t("inspector.transform.rotationUnsupported")}</div>
        )}
      </div>
    </Panel>
  );
}
