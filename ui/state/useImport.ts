import { pickFile, pickFiles, readTextFile } from "../bridge/host";
import { describeMedia } from "../bridge/media";
import { useI18n } from "../i18n/I18nProvider";
import { errorToText } from "../model/errors";
import { createAsset, findAssetByPath, mediaItemForAsset } from "../model/media";
import { withAssets } from "../model/project";
import { addSubtitleGroup, createSubtitleGroup, parseSrt } from "../model/subtitles";
import type { KivoAsset, MediaItem } from "../model/types";
import type { Editor } from "./useEditor";
import { useStableCallback } from "./useStableCallback";

/** Brings media files and subtitle files into the project. */
export function useImport(editor: Editor) {
  const { t } = useI18n();

  const onImport = useStableCallback(async () => {
    editor.setErrorText("");
    const paths = await pickFiles();
    const batchMs = Date.now();
    const assets: KivoAsset[] = [];
    const items: MediaItem[] = [];
    for (const path of paths) {
      const existing = findAssetByPath(editor.getProject(), path);
      if (existing) {
        console.log(`Skipping duplicate file: ${path} (existing asset: ${existing.id})`);
        continue;
      }
      const facts = await describeMedia(path);
      const asset = createAsset(
        `asset-${batchMs}-${assets.length}`,
        path,
        facts.mediaInfo,
        batchMs,
      );
      assets.push(asset);
      items.push(mediaItemForAsset(asset, facts));
    }
    if (paths.length === 0) return;

    editor.addMediaItems(...items);
    editor.onUpdateProject((project) => withAssets(project, ...assets));
    editor.showNotification(
      items.length > 0
        ? t("notify.import.projectAssets", { count: items.length })
        : t("notify.import.skippedDuplicates", { count: paths.length }),
    );
  });

  const onImportSubtitle = useStableCallback(async () => {
    try {
      const path = await pickFile({ name: "Subtitle", extensions: ["srt"] });
      if (!path) return;
      const cues = parseSrt(await readTextFile(path));
      if (cues.length === 0) return editor.showNotification(t("notify.subtitle.empty"));
      if (!editor.getProject()) return editor.showNotification(t("notify.error.noProjectOpen"));
      const group = createSubtitleGroup(cues);
      editor.onUpdateProject((project) => addSubtitleGroup(project, group, t));
      editor.onSelectClip(group.id);
    } catch (error) {
      console.error("Failed to import subtitle:", error);
      editor.showNotification(t("notify.subtitle.importFailed", { error: errorToText(error) }));
    }
  });

  return { onImport, onImportSubtitle };
}
