import { useState } from "react";
import { useI18n } from "../../../i18n/I18nProvider";
import { DEFAULT_FONT } from "../../../model/fonts";
import { importedFontOf } from "../../../model/textEdits";
import { textStyleOf } from "../../../model/textStyle";
import type { UpdateLayout } from "../../../model/transform";
import type { ClipLayout, ImportedFontInfo } from "../../../model/types";

/** Runs a task whose failure is only logged, and tells whether one is running. */
function useBusyTask(failureLog: string) {
  const [busy, setBusy] = useState(false);
  async function run(task: () => Promise<void>) {
    setBusy(true);
    try {
      await task();
    } catch (error) {
      console.error(failureLog, error);
    } finally {
      setBusy(false);
    }
  }
  return [busy, run] as const;
}

export interface FontSelectorProps {
  layout: ClipLayout;
  updateLayout: UpdateLayout;
  importedFonts: ImportedFontInfo[];
  onImportFont: () => Promise<void>;
  onDeleteFont: (font: ImportedFontInfo) => Promise<void>;
}

export function FontSelector(props: FontSelectorProps) {
  const { layout, updateLayout, importedFonts, onImportFont, onDeleteFont } = props;
  const { t } = useI18n();
  const [isImportingFont, runImport] = useBusyTask("Import font failed:");
  const [isDeletingFont, runDelete] = useBusyTask("Delete font failed:");
  const fontOptions = [DEFAULT_FONT, ...importedFonts];
  const importedFont = importedFontOf(layout, importedFonts);

  function onFontChange(fontId: string) {
    const font = fontOptions.find(({ id }) => id === fontId);
    if (font) updateLayout({ fontFamily: font.family, fontFile: font.file });
  }

  return (
    <div className="toolbar-item font-selector">
      <span className="toolbar-label">{t("textToolbar.font")}</span>
      <div className="font-selector-row">
        <select
          className="toolbar-select font-select"
          aria-label={t("textToolbar.font")}
          title={textStyleOf(layout).fontFamily}
          value={(importedFont ?? DEFAULT_FONT).id}
          onChange={(event) => onFontChange(event.target.value)}
        >
          {fontOptions.map(({ id, family }) => (
            <option key={id} value={id}>
              {family}
            </option>
          ))}
        </select>
        <button
          className="toolbar-action-btn"
          disabled={isImportingFont}
          onClick={() => runImport(onImportFont)}
        >
          {t(isImportingFont ? "textToolbar.importingFont" : "textToolbar.importFont")}
        </button>
        <button
          className="toolbar-action-btn"
          disabled={!importedFont || isDeletingFont}
          onClick={() => importedFont && runDelete(() => onDeleteFont(importedFont))}
        >
          {t(isDeletingFont ? "textToolbar.deletingFont" : "textToolbar.deleteFont")}
        </button>
      </div>
    </div>
  );
}
