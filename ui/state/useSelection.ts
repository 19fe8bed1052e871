import { useCallback, useMemo, useState } from "react";
import { STATIC_TEXT_ASSET_ID } from "../model/constants";
import { allClips } from "../model/project";
import type { KivoClip, KivoProject, KivoTrack, TextFocusRequest } from "../model/types";

/** The selected clips and medium. */
export function useSelection(project: KivoProject | null) {
  const [selectedClipIds, setSelectedClipIds] = useState<string[]>([]);
  const [selectedMediaPath, setSelectedMediaPath] = useState<string | null>(null);
  const [textFocusRequest, setTextFocusRequest] = useState<TextFocusRequest | null>(null);

  const selectedClips = useMemo(() => {
    const ids = new Set(selectedClipIds);
    return allClips(project).filter(({ id }) => ids.has(id));
  }, [project, selectedClipIds]);

  const onSelectClip = useCallback((clipId: string) => setSelectedClipIds([clipId]), []);
  const onClearSelection = useCallback(
    () => setSelectedClipIds((ids) => (ids.length > 0 ? [] : ids)),
    [],
  );
  const onClipDoubleClick = useCallback((clip: KivoClip, track: KivoTrack) => {
    setSelectedClipIds([clip.id]);
    if (track.kind === "text" && clip.asset_id === STATIC_TEXT_ASSET_ID) {
      setTextFocusRequest({ clipId: clip.id, nonce: Date.now() });
    }
  }, []);
  const onClearFocusRequest = useCallback(() => setTextFocusRequest(null), []);

  return {
    selectedClipIds,
    selectedClips,
    setSelectedClipIds,
    onSelectClip,
    onClearSelection,
    onClipDoubleClick,
    textFocusRequest,
    onClearFocusRequest,
    selectedMediaPath,
    setSelectedMediaPath,
  };
}
