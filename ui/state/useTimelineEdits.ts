import { useI18n } from "../i18n/I18nProvider";
import {
  deleteClips,
  splitAtPlayhead,
  toggleTrackFlag,
  type TrackFlag,
} from "../model/timelineEdits";
import { attemptEdit, type Editor } from "./useEditor";
import type { Playback } from "./usePlayback";
import { useStableCallback } from "./useStableCallback";

/** The timeline's commands: split, delete and the track switches. */
export function useTimelineEdits(editor: Editor, { playheadMs, isPlaying }: Playback) {
  const { t } = useI18n();
  const onSplit = useStableCallback(() => {
    if (isPlaying) return;
    // Only clips that exist count: an id left over from an undo must not block the split.
    const selectedIds = editor.selectedClips.map(({ id }) => id);
    editor.onUpdateProject((project) => splitAtPlayhead(project, playheadMs, selectedIds, t));
  });

  const onDelete = useStableCallback(() => {
    if (editor.selectedClips.length === 0) return;
    attemptEdit(editor, (project) => deleteClips(project, editor.selectedClipIds, t));
    editor.onClearSelection();
  });

  const toggle = (flag: TrackFlag) => (trackId: string) =>
    editor.onUpdateProject((project) => toggleTrackFlag(project, trackId, flag));

  return {
    onSplit,
    onDelete,
    onToggleLocked: useStableCallback(toggle("locked")),
    onToggleMuted: useStableCallback(toggle("muted")),
    onToggleHidden: useStableCallback(toggle("hidden")),
  };
}
