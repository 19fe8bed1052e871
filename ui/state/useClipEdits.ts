import { useI18n } from "../i18n/I18nProvider";
import { detachAudio, replaceImage, replaceVideo, reverseClip } from "../model/assetEdits";
import {
  patchClipLayout,
  setClipContent,
  setClipFields,
  setClipLayout,
  setSpeedAndDuration,
  setSubtitleText,
} from "../model/clipEdits";
import { DEFAULT_STILL_DURATION_MS } from "../model/constants";
import { createAsset, type MediaFacts, mediaItemForAsset } from "../model/media";
import { randomSuffix } from "../model/project";
import type { ClipProperties, KivoAsset, KivoProject, UpdateClipProperty } from "../model/types";
import { attemptEdit, type Editor } from "./useEditor";
import { useStableCallback } from "./useStableCallback";

type PropertyHandlers = {
  [Key in keyof ClipProperties]: (clipId: string, value: ClipProperties[Key]) => void;
};

/** The changes that the inspector and the preview make to one clip, each one undo step. */
export function useClipEdits(editor: Editor) {
  const { t } = useI18n();

  const recorded =
    <Args extends unknown[]>(edit: (project: KivoProject, ...args: Args) => KivoProject) =>
    (...args: Args) =>
      editor.onUpdateProject((project) => edit(project, ...args));
  const setFields = recorded(setClipFields);
  const list = (asset: KivoAsset, facts: MediaFacts) =>
    editor.addMediaItems(mediaItemForAsset(asset, facts));

  const handlers: PropertyHandlers = {
    video_adjustments: (clipId, value) => setFields(clipId, { video_adjustments: value }),
    audio_adjustments: (clipId, value) => setFields(clipId, { audio_adjustments: value }),
    source_audio_enabled: (clipId, value) => setFields(clipId, { source_audio_enabled: value }),

    speed_and_duration: (clipId, value) =>
      attemptEdit(editor, (project) => setSpeedAndDuration(project, clipId, value)),

    replace_image(clipId, { newImagePath: path, newMediaInfo: mediaInfo, newThumbPath }) {
      const id = `asset-replaced-${Date.now()}-${randomSuffix(5)}`;
      const asset = { ...createAsset(id, path, null), duration_ms: DEFAULT_STILL_DURATION_MS };
      list(asset, { assetKind: "image", mediaInfo, thumbPath: newThumbPath });
      recorded(replaceImage)(clipId, asset);
      editor.setSelectedMediaPath(path);
    },

    replace_video(clipId, request) {
      const { newVideoPath: path, newMediaInfo: mediaInfo, newThumbPath } = request;
      if (!mediaInfo.duration_ms) return editor.setErrorText(t("notify.error.replaceVideoInvalid"));
      const id = `asset-replaced-video-${Date.now()}-${randomSuffix(5)}`;
      const asset = createAsset(id, path, mediaInfo);
      list(asset, { assetKind: "video", mediaInfo, thumbPath: newThumbPath });
      recorded(replaceVideo)(clipId, asset, request);
      editor.setSelectedMediaPath(path);
    },

    replace_asset(clipId, { newAsset, mediaInfo, thumbPath }) {
      list(newAsset, { assetKind: "video", mediaInfo, thumbPath });
      recorded(reverseClip)(clipId, newAsset);
    },

    detach_audio(clipId, { extracted: { path, media_info: mediaInfo } }) {
      const asset = createAsset(`asset_detached_audio_${Date.now()}`, path, mediaInfo);
      list(asset, { assetKind: "audio", mediaInfo, thumbPath: null });
      recorded(detachAudio)(clipId, asset, t);
    },
  };

  const onUpdateClipProperty: UpdateClipProperty = useStableCallback((clipId, key, value) =>
    handlers[key](clipId, value),
  );

  return {
    onUpdateClipProperty,
    onUpdateClipContent: useStableCallback(recorded(setClipContent)),
    onUpdateSubtitleItem: useStableCallback(recorded(setSubtitleText)),
    /** Replaces the whole layout. */
    onSetClipLayout: useStableCallback(recorded(setClipLayout)),
    /** Writes some keys over the layout. */
    onUpdateClipLayout: useStableCallback(recorded(patchClipLayout)),
  };
}
