import { useI18n } from "../../i18n/I18nProvider";
import type { Translate } from "../../i18n/translate";
import { STATIC_TEXT_ASSET_ID } from "../../model/constants";
import { draggedDurationMs } from "../../model/gestures";
import { findMediaItemForAsset, isBuiltinSource } from "../../model/media";
import { findClip } from "../../model/project";
import type { DragPayload, KivoProject, MediaItem } from "../../model/types";
import { ClipLabel, type Label, mediumLabel } from "./ClipLabel";

interface DropPreviewProps {
  drag: DragPayload;
  startMs: number;
  pixelsPerMs: number;
  project: KivoProject | null;
  mediaItems: MediaItem[];
}

function dragLabel({ drag, project, mediaItems }: DropPreviewProps, t: Translate): Label {
  if (drag.type === "asset") {
    if (drag.data.assetKind !== "text") return mediumLabel(drag.data);
    const isBuiltin = drag.data.id === STATIC_TEXT_ASSET_ID;
    return { badge: "text", name: t(isBuiltin ? "asset.staticSubtitle" : "asset.type.text") };
  }
  const clip = findClip(project, drag.data.clipId)?.clip;
  if (!clip) return { badge: "missing", name: "Unknown Clip" };
  if (isBuiltinSource(clip.asset_id)) {
    return { badge: "text", name: clip.content || t("asset.type.text") };
  }
  const medium = findMediaItemForAsset(mediaItems, project, clip.asset_id);
  return medium ? mediumLabel(medium) : { badge: "unknown", name: "Unknown" };
}

/** The block that a drop at this place would give. */
export function DropPreview(props: DropPreviewProps) {
  const { drag, startMs, pixelsPerMs } = props;
  const { t } = useI18n();
  const label = dragLabel(props, t);
  const durationMs = draggedDurationMs(drag);
  return (
    <div
      className="clip-block selected ghost-preview"
      data-kind={label.badge}
      style={{ left: startMs * pixelsPerMs, width: durationMs * pixelsPerMs }}
    >
      <ClipLabel {...label} durationMs={durationMs} />
    </div>
  );
}
