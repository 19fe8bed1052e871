import { centredLayout, ratioValueToNumber } from "../../../model/layout";
import { findMediaItemForAsset, mediaKindFromPath } from "../../../model/media";
import { findAsset, projectRatio } from "../../../model/project";
import {
  createTransformActions,
  FALLBACK_SOURCE_SIZE,
  knownSize,
  type SourceSize,
  type UpdateLayout,
} from "../../../model/transform";
import type { ClipPanelProps } from "../InspectorProps";

/** The size of the picture as the preview shows it, else as it was probed. */
function resolveClipSourceSize({ clip, project, engine, mediaItems }: ClipPanelProps): SourceSize {
  const path = findAsset(project, clip.asset_id)?.path ?? "";
  const video = engine?.videoLayers.find((layer) => layer.currentClipId === clip.id)?.element;
  const still = mediaKindFromPath(path) === "image" ? engine?.getOrCreateImage(path) : undefined;
  const probed = findMediaItemForAsset(mediaItems, project, clip.asset_id)?.mediaInfo?.video;
  return (
    knownSize(video?.videoWidth, video?.videoHeight) ??
    knownSize(still?.naturalWidth, still?.naturalHeight) ??
    knownSize(probed?.width, probed?.height) ??
    FALLBACK_SOURCE_SIZE
  );
}

/** The box of an image or video clip, and the ways to change it. */
export function clipTransform(props: ClipPanelProps) {
  const { clip, project, onUpdateClipLayout } = props;
  const layout = clip.layout ?? centredLayout(1, 1);
  const updateLayout: UpdateLayout = (patch) => onUpdateClipLayout(clip.id, patch);
  const aspect = ratioValueToNumber(projectRatio(project));
  const sourceSize = () => resolveClipSourceSize(props);
  // Asking now starts loading a still image, so that its size is known by the time of a press.
  sourceSize();
  return {
    editing: { layout, updateLayout },
    transform: createTransformActions(layout, updateLayout, sourceSize, aspect),
  };
}
