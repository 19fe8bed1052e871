import { useState } from "react";
import { pickSavePath } from "../bridge/host";
import {
  projectFileFilter,
  projectOpen,
  projectSaveAs,
  projectSuggestManagedPath,
} from "../bridge/project";
import { worksRevealInFolder } from "../bridge/works";
import { translateWithFallback } from "../i18n/translate";
import { parseProject } from "../model/parseProject";
import { projectFileText } from "../model/project";
import type { WorkItem } from "../model/types";
import { copyOfProject } from "../model/works";
import { errorText } from "./messageText";
import type { Editor } from "./useEditor";
import { useStableCallback } from "./useStableCallback";
import type { Works } from "./useWorks";

interface WorkActionsOptions {
  works: Works;
  /** Asks about unsaved changes and reports its own failures. */
  openProject: (path: string) => Promise<unknown>;
}

/** What the buttons of a work's row do, and the state of the question before a deletion. */
export function useWorkActions(
  { showNotification, setErrorText }: Editor,
  { works, openProject }: WorkActionsOptions,
) {
  const [workPendingDelete, setWorkPendingDelete] = useState<WorkItem | null>(null);
  const [isDeletingWork, setIsDeletingWork] = useState(false);

  const showError = (error: unknown) => setErrorText(errorText(error, translateWithFallback));

  const onOpenWork = useStableCallback((work: WorkItem) => {
    if (!work.missing) void openProject(work.project_path);
  });

  const onCopyWork = useStableCallback(async (work: WorkItem) => {
    setErrorText("");
    try {
      const copy = copyOfProject(
        parseProject(await projectOpen(work.project_path)),
        translateWithFallback,
      );
      const path = await pickSavePath(projectFileFilter(), await projectSuggestManagedPath(copy));
      if (!path) return;
      await projectSaveAs(path, projectFileText(copy));
      await works.saveWorkEntry(copy, path, false);
      showNotification(translateWithFallback("notify.project.copySaved"));
    } catch (error) {
      showError(error);
    }
  });

  const onRevealWork = useStableCallback((work: WorkItem) => {
    worksRevealInFolder(work.project_path).catch(showError);
  });

  const onDeleteWork = useStableCallback((work: WorkItem) => setWorkPendingDelete(work));

  const cancelDeleteWork = useStableCallback(() => {
    if (!isDeletingWork) setWorkPendingDelete(null);
  });

  const confirmDeleteWork = useStableCallback(async () => {
    if (!workPendingDelete || isDeletingWork) return;
    setIsDeletingWork(true);
    try {
      await works.deleteWork(workPendingDelete.project_id);
      setWorkPendingDelete(null);
      showNotification(translateWithFallback("notify.work.deleted"));
    } catch (error) {
      showError(error);
    } finally {
      setIsDeletingWork(false);
    }
  });

  return {
    rowActions: { onOpenWork, onCopyWork, onRevealWork, onDeleteWork },
    deletePrompt: {
      item: workPendingDelete,
      deleting: isDeletingWork,
      onCancel: cancelDeleteWork,
      onConfirm: confirmDeleteWork,
    },
  };
}
