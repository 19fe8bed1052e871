import { DEFAULT_AUDIO_ADJUSTMENTS, DEFAULT_VIDEO_ADJUSTMENTS } from "../../../model/constants";
import { AudioAdjustmentPanel } from "../adjustments/AudioAdjustmentPanel";
import { VideoAdjustmentPanel } from "../adjustments/VideoAdjustmentPanel";
import type { ClipPanelProps } from "../InspectorProps";

// A clip always stores a whole record of settings, because the core's reader asks for every key.

export function PictureSettings({ clip, onUpdateClipProperty }: ClipPanelProps) {
  const adjustments = { ...DEFAULT_VIDEO_ADJUSTMENTS, ...clip.video_adjustments };
  return (
    <VideoAdjustmentPanel
      adjustments={adjustments}
      onUpdateAdjustments={(patch) =>
        onUpdateClipProperty(clip.id, "video_adjustments", { ...adjustments, ...patch })
      }
    />
  );
}

export function SoundSettings({ clip, onUpdateClipProperty }: ClipPanelProps) {
  const adjustments = { ...DEFAULT_AUDIO_ADJUSTMENTS, ...clip.audio_adjustments };
  return (
    <AudioAdjustmentPanel
      adjustments={adjustments}
      onUpdateAdjustments={(patch) =>
        onUpdateClipProperty(clip.id, "audio_adjustments", { ...adjustments, ...patch })
      }
    />
  );
}
