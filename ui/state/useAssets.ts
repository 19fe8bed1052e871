import { translateWithFallback } from "../i18n/translate";
import { usedOnTimeline, withoutAsset } from "../model/assets";
import { isLibraryItem } from "../model/media";
import type { MediaItem } from "../model/types";
import type { Editor } from "./useEditor";
import { useImport } from "./useImport";
import { useLocalLibrary } from "./useLocalLibrary";
import { useStableCallback } from "./useStableCallback";

/** The media of the project and of the local library, with all the assets panel does to them. */
export function useAssets(editor: Editor) {
  const { onRemoveFromLocalLibrary, ...library } = useLocalLibrary(editor);
  const imports = useImport(editor);

  const onDeleteAsset = useStableCallback(async (item: MediaItem) => {
    if (usedOnTimeline(editor.getProject())(item)) {
      return editor.showNotification(translateWithFallback("asset.delete.used"));
    }
    if (item.path === editor.selectedMediaPath) editor.setSelectedMediaPath(null);
    if (isLibraryItem(item)) return onRemoveFromLocalLibrary(item.id);
    editor.onUpdateProject((project) => withoutAsset(project, item.id));
    editor.removeMediaItem(item.id);
    editor.showNotification(translateWithFallback("asset.delete.projectDeleted"));
  });

  return {
    ...library,
    ...imports,
    project: editor.project,
    mediaItems: editor.mediaItems,
    selectedMediaPath: editor.selectedMediaPath,
    onSelectMedia: editor.setSelectedMediaPath,
    onDeleteAsset,
  };
}
