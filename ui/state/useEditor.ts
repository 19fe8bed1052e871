import type { EditResult, KivoProject } from "../model/types";
import { useMediaItems } from "./useMediaItems";
import { useMessages } from "./useMessages";
import { useProjectHistory } from "./useProjectHistory";
import { useSelection } from "./useSelection";

/** The state that all editing works on: the project, its media, the selection, the messages. */
export function useEditor() {
  const history = useProjectHistory();
  const media = useMediaItems(history.project?.assets);
  const selection = useSelection(history.project);
  const messages = useMessages();
  return { ...history, ...media, ...selection, ...messages };
}

export type Editor = ReturnType<typeof useEditor>;

/** Records an edit that may be refused, and tells the user why when it is. */
export function attemptEdit(editor: Editor, edit: (project: KivoProject) => EditResult) {
  editor.onUpdateProject((project) => {
    const result = edit(project);
    if (result.reason) editor.showMessage(result.reason);
    return result.project;
  });
}
