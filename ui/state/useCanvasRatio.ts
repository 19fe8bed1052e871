import { useState } from "react";
import { DEFAULT_CANVAS_RATIO } from "../model/constants";
import { projectRatio } from "../model/project";
import { changeCanvasRatio } from "../model/timelineEdits";
import type { Editor } from "./useEditor";
import { useStableCallback } from "./useStableCallback";

/** The ratio that the preview shows. It is the project's own, so it follows undo and redo. */
export function useCanvasRatio({ project, onUpdateProject }: Editor) {
  const [ratioWithoutProject, setRatioWithoutProject] = useState(DEFAULT_CANVAS_RATIO);
  const onRatioChange = useStableCallback((ratio: string) => {
    setRatioWithoutProject(ratio);
    onUpdateProject((open) => changeCanvasRatio(open, ratio));
  });
  return { ratio: project ? projectRatio(project) : ratioWithoutProject, onRatioChange };
}
