import { useCallback, useEffect, useRef, useState } from "react";
import { deleteImportedFont, importFontFile, listImportedFonts } from "../bridge/fonts";
import { filePathToAssetUrl, pickFile } from "../bridge/host";
import { translateWithFallback } from "../i18n/translate";
import { errorToText, knownErrorMessage } from "../model/errors";
import { applyFontToTextClip, withoutFont } from "../model/fonts";
import { cssString } from "../model/textStyle";
import type { ImportedFontInfo, UpdateProject } from "../model/types";
import { messageText } from "./messageText";
import { useStableCallback } from "./useStableCallback";

const FONT_FILTER = { name: "Font", extensions: ["ttf", "otf", "ttc"] };

interface ImportedFontsOptions {
  onUpdateProject: UpdateProject;
  showNotification: (text: string) => void;
}

/** The user's own fonts: their list, their faces in the page, import and deletion. */
export function useImportedFonts({ onUpdateProject, showNotification }: ImportedFontsOptions) {
  const [importedFonts, setImportedFonts] = useState<ImportedFontInfo[]>([]);
  // Rises with every face that becomes usable, so that the preview measures its texts again.
  const [fontLoadRevision, setFontLoadRevision] = useState(0);
  const triedFiles = useRef(new Set<string>());

  /** Never rejects: text in a font that cannot be loaded is drawn in the default one. */
  const registerImportedFont = useCallback(async (font: ImportedFontInfo) => {
    if (!font.file || triedFiles.current.has(font.file)) return;
    triedFiles.current.add(font.file);
    try {
      const source = `url(${cssString(filePathToAssetUrl(font.file))})`;
      document.fonts.add(await new FontFace(font.family, source).load());
      setFontLoadRevision((revision) => revision + 1);
    } catch (error) {
      console.error("Failed to register imported font:", font, error);
    }
  }, []);

  useEffect(() => {
    listImportedFonts().then(
      (fonts) => {
        setImportedFonts(fonts);
        for (const font of fonts) void registerImportedFont(font);
      },
      (error) => console.error("Failed to load imported fonts:", error),
    );
  }, [registerImportedFont]);

  const onImportFontToLibrary = useStableCallback(async (clipId: string) => {
    const path = await pickFile(FONT_FILTER);
    if (!path) return;
    try {
      const font = await importFontFile(path);
      setImportedFonts((fonts) => [...fonts, font]);
      await registerImportedFont(font);
      onUpdateProject((project) => applyFontToTextClip(project, clipId, font));
      showNotification(translateWithFallback("notify.font.imported", { family: font.family }));
    } catch (error) {
      const known = knownErrorMessage(error);
      showNotification(known ? messageText(known, translateWithFallback) : errorToText(error));
    }
  });

  /** Rejects with the core's text; the clips are back on the default font by then. */
  const onDeleteFontFromLibrary = useStableCallback(async (font: ImportedFontInfo) => {
    onUpdateProject((project) => withoutFont(project, font));
    await deleteImportedFont(font.id);
    setImportedFonts((fonts) => fonts.filter(({ id }) => id !== font.id));
    showNotification(translateWithFallback("notify.font.deleted", { family: font.family }));
  });

  return { importedFonts, fontLoadRevision, onImportFontToLibrary, onDeleteFontFromLibrary };
}
