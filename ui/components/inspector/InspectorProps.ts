import type {
  ClipLayout,
  ImportedFontInfo,
  KivoClip,
  KivoProject,
  MediaItem,
  SubtitleItemRef,
  TextFocusRequest,
  UpdateClipProperty,
} from "../../model/types";
import type { PlaybackEngine } from "../../preview/PlaybackEngine";

export interface InspectorProps {
  project: KivoProject | null;
  projectPath: string | null;
  /** Whether the project has been saved to that path or opened from it. */
  hasFile: boolean;
  mediaItems: MediaItem[];
  engine: PlaybackEngine | null;
  selectedClips: KivoClip[];
  selectedSubtitleItemIndex: SubtitleItemRef | null;
  textFocusRequest: TextFocusRequest | null;
  onClearFocusRequest: () => void;
  onUpdateClipContent: (clipId: string, text: string) => void;
  onUpdateSubtitleItem: (clipId: string, index: number, text: string) => void;
  onUpdateClipLayout: (clipId: string, patch: Partial<ClipLayout>) => void;
  onUpdateClipProperty: UpdateClipProperty;
  importedFonts: ImportedFontInfo[];
  onImportFontToLibrary: (clipId: string) => Promise<void>;
  onDeleteFontFromLibrary: (font: ImportedFontInfo) => Promise<void>;
  showNotification: (text: string) => void;
  /** Takes the reversal's overlay down and tells the user, unless the core's event has done so. */
  onReverseFailed: (error: unknown) => void;
}

/** What every view of a single clip gets. */
export interface ClipPanelProps extends InspectorProps {
  project: KivoProject;
  clip: KivoClip;
}
