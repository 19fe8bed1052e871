import { type PointerEvent, useState } from "react";
import type { SnapView } from "../model/snap";
import type { KivoClip, MediaItem, SubtitleItemRef } from "../model/types";
import { claimPress } from "./claimPress";
import { useClipTrim } from "./useClipTrim";
import type { Editor } from "./useEditor";
import { useStableCallback } from "./useStableCallback";
import { useTimelineDrag } from "./useTimelineDrag";

/** What a press on a medium's card, on a clip or on a clip's edge does. */
export function useTimelineGestures(editor: Editor, view: SnapView) {
  const { selectedClipIds, setSelectedClipIds } = editor;
  const { dragState, startPointerDrag, attachLanes } = useTimelineDrag(editor, view);
  const { trimState, onClipTrimPointerDown } = useClipTrim(editor, view);
  const [selectedSubtitleItemIndex, setSelectedCue] = useState<SubtitleItemRef | null>(null);
  const [pressedAssetId, setPressedAssetId] = useState<string | null>(null);

  const onAssetPointerDown = useStableCallback(
    (event: PointerEvent<HTMLElement>, item: MediaItem) => {
      if (!claimPress(event)) return;
      startPointerDrag(event, { type: "asset", data: item }, () => setPressedAssetId(null));
      setPressedAssetId(item.id);
    },
  );

  const onClipPointerDown = useStableCallback(
    /** `cueIndex` is that of the subtitle cue pressed, if any. */
    (event: PointerEvent<HTMLElement>, clip: KivoClip, trackId: string, cueIndex?: number) => {
      if (!claimPress(event)) return;
      const clipId = clip.id;
      const wasSelected = selectedClipIds.includes(clipId);
      const others = selectedClipIds.filter((id) => id !== clipId);
      const toggled = wasSelected ? others : [...others, clipId];
      if (event.ctrlKey) setSelectedClipIds(toggled);
      else if (!wasSelected) setSelectedClipIds([clipId]);

      const cue = event.ctrlKey ? undefined : cueIndex;
      const data = {
        clipId,
        srcTrackId: trackId,
        srcStartMs: clip.start_ms,
        durationMs: clip.duration_ms,
      };
      startPointerDrag(event, { type: "clip", data }, (moved, { ctrlKey }) => {
        if (moved) return;
        const choosesCue = cue !== undefined && !(ctrlKey && wasSelected);
        setSelectedCue(choosesCue ? { clipId, index: cue } : null);
        if (cue !== undefined) setSelectedClipIds(ctrlKey ? toggled : [clipId]);
      });
    },
  );

  return {
    dragState,
    trimState,
    attachLanes,
    pressedAssetId,
    onAssetPointerDown,
    onClipPointerDown,
    onClipTrimPointerDown,
    selectedSubtitleItemIndex,
  };
}

export type TimelineGestures = ReturnType<typeof useTimelineGestures>;
