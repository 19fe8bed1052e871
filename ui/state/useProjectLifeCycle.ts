import { useEffect, useRef, useState } from "react";
import { guardWindowClose, pickFile, pickSavePath, reportUnsavedChanges } from "../bridge/host";
import {
  projectFileFilter,
  projectNewDefault,
  projectOpen,
  projectSaveAs,
  projectSuggestManagedPath,
} from "../bridge/project";
import { useI18n } from "../i18n/I18nProvider";
import { errorText } from "./messageText";
import { localizeNewProject } from "../model/newProject";
import { parseProject, withDefaultRatio } from "../model/parseProject";
import { changed, projectFileText, serializeProject } from "../model/project";
import type { KivoProject } from "../model/types";
import type { Editor } from "./useEditor";
import { afterItIsShown } from "./afterItIsShown";
import { usePrompt } from "./usePrompt";
import { useStableCallback } from "./useStableCallback";

/** What is about to replace the open project, or to end the program with it. */
export type Replacement = "new" | "open" | "update" | "close";
export type UnsavedAnswer = "save" | "discard" | "cancel";

interface Options {
  saveWorkEntry: (project: KivoProject, path: string, withCover: boolean) => Promise<unknown>;
  /** Called when another project takes the open one's place. */
  onReplaced: () => void;
}

/** New, Open, Save and Save As. Every failure goes to the error banner. */
export function useProjectLifeCycle(editor: Editor, { saveWorkEntry, onReplaced }: Options) {
  const { t } = useI18n();
  const [projectPath, setProjectPath] = useState<string | null>(null);
  /** False for a new project, whose path is only a suggestion until it is saved. */
  const [hasFile, setHasFile] = useState(false);
  /**
   * The open project's file, with the project as last saved; a new object for each project, which
   * flows compare after waiting.
   */
  const file = useRef<{ path: string; saved: KivoProject; savedProjectJson: string | null } | null>(
    null,
  );
  const [renamePrompt, promptProjectName] = usePrompt<string, string | null>();
  const [unsavedPrompt, promptUnsavedChanges] = usePrompt<Replacement, UnsavedAnswer>();

  /** Runs a flow and tells whether it went through. */
  async function reporting(flow: () => Promise<unknown>): Promise<boolean> {
    editor.setErrorText("");
    try {
      return (await flow()) !== false;
    } catch (error) {
      editor.setErrorText(errorText(error, t));
      return false;
    }
  }

  function requireProject(): KivoProject {
    const project = editor.getProject();
    if (!project) throw new Error(t("notify.error.noProjectOpen"));
    return project;
  }

  function install(project: KivoProject, path: string, fileExists: boolean) {
    editor.installProject(project);
    editor.clearMediaItems();
    editor.setSelectedMediaPath(null);
    file.current = { path, saved: project, savedProjectJson: serializeProject(project) };
    setProjectPath(path);
    setHasFile(fileExists);
    onReplaced();
  }

  async function saveProjectToPath(path: string, name = requireProject().name) {
    const savedFile = file.current;
    const snapshot = requireProject();
    const written = changed(snapshot, { name });
    await projectSaveAs(path, projectFileText(written));
    const isStillOpen = savedFile !== null && file.current === savedFile;
    if (isStillOpen) {
      // An edit made while the core was writing stays, and leaves the project unsaved.
      editor.onProjectChange((project) => (project === snapshot ? written : { ...project, name }));
      Object.assign(savedFile, {
        path,
        saved: written,
        savedProjectJson: serializeProject(written),
      });
      setProjectPath(path);
      setHasFile(true);
    }
    await saveWorkEntry(written, path, isStillOpen);
  }

  const saveProject = useStableCallback(() =>
    reporting(async () => {
      const name = await promptProjectName(requireProject().name.trim());
      if (!name) return false;
      return saveProjectToPath(
        await projectSuggestManagedPath({ ...requireProject(), name }),
        name,
      );
    }),
  );

  const saveProjectAs = useStableCallback(() =>
    reporting(async () => {
      requireProject();
      const path = await pickSavePath(projectFileFilter(), file.current?.path);
      if (path) await saveProjectToPath(path);
    }),
  );

  /** Whether the open project may be replaced; asks when it has unsaved changes. */
  async function mayReplace(replacement: Replacement): Promise<boolean> {
    const openJson = serializeProject(editor.getProject());
    if (openJson === null || openJson === file.current?.savedProjectJson) return true;
    const answer = await promptUnsavedChanges(replacement);
    return answer === "save" ? saveProject() : answer === "discard";
  }

  const mayClose = useStableCallback((saveFirst: boolean) =>
    saveFirst ? saveProject() : mayReplace("close"),
  );
  useEffect(() => void guardWindowClose(mayClose), [mayClose]);

  // For a page too busy to answer, the window asks by itself. Whether the project is the one last
  // saved is told at once, where a comparison of the texts would cost as much as an edit.
  const { project } = editor;
  useEffect(() => {
    const isUnsaved = project !== null && project !== file.current?.saved;
    reportUnsavedChanges(
      isUnsaved
        ? {
            text: t("dialog.unsaved.subtitleClose"),
            detail: t("dialog.unsaved.message"),
            save: t("dialog.unsaved.saveAndClose"),
            discard: t("dialog.unsaved.discard"),
            cancel: t("common.cancel"),
          }
        : null,
    );
  }, [project, t]);

  async function openProjectAtPath(path: string) {
    const project = withDefaultRatio(parseProject(await projectOpen(path)));
    install(project, path, true);
    // Writing the works list waits for the disk, and the timeline comes first.
    await afterItIsShown();
    await saveWorkEntry(project, path, false);
  }

  const onProjectNew = useStableCallback(async () => {
    if (!(await mayReplace("new"))) return;
    await reporting(async () => {
      const project = localizeNewProject(await projectNewDefault(), t);
      install(project, await projectSuggestManagedPath(project), false);
    });
  });

  const onProjectOpen = useStableCallback(async () => {
    if (!(await mayReplace("open"))) return;
    await reporting(async () => {
      const path = await pickFile(projectFileFilter());
      if (path) await openProjectAtPath(path);
    });
  });

  const openProject = useStableCallback(async (path: string) => {
    // Saving may move the open project to another file; reopening it must follow it there.
    const reopened = file.current?.path === path ? file.current : null;
    if (await mayReplace("open")) await reporting(() => openProjectAtPath(reopened?.path ?? path));
  });

  return {
    projectPath,
    hasFile,
    onProjectNew,
    onProjectOpen,
    openProject,
    mayReplace,
    saveProject,
    saveProjectAs,
    renamePrompt,
    unsavedPrompt,
  };
}
