import type { ImportedFontInfo } from "../model/types";
import { invoke } from "./host";

export const listImportedFonts = () => invoke<ImportedFontInfo[]>("list_imported_fonts");

export const importFontFile = (sourcePath: string) =>
  invoke<ImportedFontInfo>("import_font_file", { sourcePath });

export const deleteImportedFont = (fontId: string) => invoke("delete_imported_font", { fontId });
