import { useState } from "react";
import { calculateTotalMs, projectFps } from "../model/project";
import { playheadInEdit } from "../model/timecode";
import type { KivoProject } from "../model/types";

/**
 * The playhead, and whether the preview is moving it. An edit that ends before the playhead,
 * undo and redo included, takes the playhead along to its last frame.
 */
export function usePlayback(project: KivoProject | null) {
  const [playheadMs, setPlayheadMs] = useState(0);
  const [isPlaying, setIsPlaying] = useState(false);
  const edit = { projectId: project?.project_id, totalMs: calculateTotalMs(project) };
  const [seenEdit, setSeenEdit] = useState(edit);
  if (seenEdit.projectId !== edit.projectId || seenEdit.totalMs !== edit.totalMs) {
    setSeenEdit(edit);
    // Another project is not a change of this one: it is shown from where the playhead is.
    if (seenEdit.projectId === edit.projectId) {
      const fps = projectFps(project);
      setPlayheadMs(playheadInEdit(playheadMs, seenEdit.totalMs, edit.totalMs, fps));
    }
  }
  return { playheadMs, setPlayheadMs, isPlaying, setIsPlaying };
}

export type Playback = ReturnType<typeof usePlayback>;
