import { useCallback, useEffect, useRef, useState } from "react";
import {
  worksDeleteProject,
  worksLoad,
  worksSaveCover,
  worksUpsertFromProject,
} from "../bridge/works";
import { projectFileText } from "../model/project";
import type { KivoProject, WorkItem } from "../model/types";
import { withoutWork, withWork } from "../model/works";

/** The path of the stored cover. A work does without one, so a failure is only logged. */
async function saveCover(projectId: string, canvas: HTMLCanvasElement | null) {
  if (!canvas?.width || !canvas.height) return undefined;
  try {
    return await worksSaveCover(projectId, canvas.toDataURL("image/png"));
  } catch (error) {
    console.warn("Failed to save work cover:", error);
    return undefined;
  }
}

/** The page's copy of the works list, kept in step with the core's. */
export function useWorks() {
  const [workItems, setWorkItems] = useState<WorkItem[]>([]);
  const previewCanvasRef = useRef<HTMLCanvasElement | null>(null);

  useEffect(() => {
    worksLoad().then(setWorkItems, (error) => console.error("Failed to load works:", error));
  }, []);

  const onCanvasReady = useCallback((canvas: HTMLCanvasElement | null) => {
    previewCanvasRef.current = canvas;
  }, []);

  /** Lists the project, with what the preview shows as its cover. Rejects with the core's text. */
  const saveWorkEntry = useCallback(
    async (project: KivoProject, path: string, withCover = true) => {
      const coverPath = withCover
        ? await saveCover(project.project_id, previewCanvasRef.current)
        : undefined;
      const work = await worksUpsertFromProject(projectFileText(project), path, coverPath);
      setWorkItems((works) => withWork(works, work));
      return work;
    },
    [],
  );

  /** Removes the entry with its project file and cover. Rejects with the core's text. */
  const deleteWork = useCallback(async (projectId: string) => {
    await worksDeleteProject(projectId);
    setWorkItems((works) => withoutWork(works, projectId));
  }, []);

  return { workItems, saveWorkEntry, deleteWork, onCanvasReady };
}

export type Works = ReturnType<typeof useWorks>;
