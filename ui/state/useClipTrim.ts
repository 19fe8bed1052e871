import { type PointerEvent, useState } from "react";
import { pullEdge, type TrimState } from "../model/gestures";
import { findTrack } from "../model/project";
import type { SnapView } from "../model/snap";
import { trimClip, type TrimEdge, trimSource } from "../model/trim";
import type { KivoClip } from "../model/types";
import { claimPress } from "./claimPress";
import { pointerPosition } from "./laneArea";
import { trackPointer } from "./trackPointer";
import type { Editor } from "./useEditor";
import { useStableCallback } from "./useStableCallback";

/** Pulls an edge of a clip. The project changes once, at the release. */
export function useClipTrim(editor: Editor, view: SnapView) {
  const { getProject, onUpdateProject, mediaItems } = editor;
  const [trimState, setTrimState] = useState<TrimState | null>(null);

  const onClipTrimPointerDown = useStableCallback(
    (press: PointerEvent, clip: KivoClip, trackId: string, edge: TrimEdge) => {
      if (!claimPress(press)) return;
      const project = getProject();
      const track = findTrack(project, trackId);
      if (!project || !track) return;

      const move = { edge, ...trimSource(project, mediaItems, clip) };
      const scene = { ...view, project };
      const startX = press.clientX;
      const pullTo = (x: number) => pullEdge(track, clip, move, x - startX, scene);
      const show = (pointer: { clientX: number; clientY: number }) => {
        const { trimmed, snapMs } = pullTo(pointer.clientX);
        const currentPos = pointerPosition(pointer);
        setTrimState({ trackId, initial: clip, trimmed, snapMs, currentPos });
      };

      show(press);
      trackPointer(press, {
        onMove: show,
        onRelease(event) {
          setTrimState(null);
          if (event.type !== "pointerup") return;
          const request = { ...move, clipId: clip.id, trackId };
          const { deltaMs } = pullTo(event.clientX);
          onUpdateProject((newest) => trimClip({ ...request, deltaMs, project: newest }).project);
        },
      });
    },
  );

  return { trimState, onClipTrimPointerDown };
}
