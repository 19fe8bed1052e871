import { useCallback, useState } from "react";
import { AccountController } from "./components/account/AccountController";
import { AssetsPanel } from "./components/assets/AssetsPanel";
import { DeleteWorkModal } from "./components/assets/DeleteWorkModal";
import { ExportModal } from "./components/export/ExportModal";
import { InspectorPanel } from "./components/inspector/InspectorPanel";
import { PreviewPanel } from "./components/preview/PreviewPanel";
import { RenameDialog } from "./components/prompts/RenameDialog";
import { UnsavedChangesDialog } from "./components/prompts/UnsavedChangesDialog";
import { ReverseProgressOverlay } from "./components/reverse/ReverseProgressOverlay";
import { ErrorBanner, Toast } from "./components/shell/Messages";
import { TopBar } from "./components/shell/TopBar";
import { WorkArea } from "./components/shell/WorkArea";
import { TimelinePanel } from "./components/timeline/TimelinePanel";
import { UpdateModal } from "./components/update/UpdateModal";
import type { PlaybackEngine } from "./preview/PlaybackEngine";
import { openFeedbackPage } from "./state/feedback";
import { useAssets } from "./state/useAssets";
import { useCanvasRatio } from "./state/useCanvasRatio";
import { useClipEdits } from "./state/useClipEdits";
import { useEditor } from "./state/useEditor";
import { useImportedFonts } from "./state/useImportedFonts";
import { usePlayback } from "./state/usePlayback";
import { useProjectLifeCycle } from "./state/useProjectLifeCycle";
import { OpenDialogsContext, useOpenDialogs } from "./state/openDialogs";
import { UndoStepContext } from "./state/undoSteps";
import { useReverseProgress } from "./state/useReverseProgress";
import { useShortcuts } from "./state/useShortcuts";
import { useTimelineEdits } from "./state/useTimelineEdits";
import { useTimelineGestures } from "./state/useTimelineGestures";
import { useTimelineZoom } from "./state/useTimelineZoom";
import { useUpdates } from "./state/useUpdates";
import { useWorkActions } from "./state/useWorkActions";
import { useWorks } from "./state/useWorks";

export function App() {
  const editor = useEditor();
  const playback = usePlayback(editor.project);
  const zoom = useTimelineZoom();
  const gestures = useTimelineGestures(editor, {
    pixelsPerMs: zoom.pixelsPerMs,
    playheadMs: playback.playheadMs,
  });

  const works = useWorks();

  const lifeCycle = useProjectLifeCycle(editor, {
    saveWorkEntry: works.saveWorkEntry,
    onReplaced: zoom.resetZoom,
  });

  const timelineEdits = useTimelineEdits(editor, playback);
  const dialogs = useOpenDialogs();
  useShortcuts(timelineEdits, dialogs);

  const media = useAssets(editor);
  const workActions = useWorkActions(editor, { works, openProject: lifeCycle.openProject });
  const assets = (
    <AssetsPanel
      {...media}
      {...workActions.rowActions}
      workItems={works.workItems}
      onAssetPointerDown={gestures.onAssetPointerDown}
      pressedAssetId={gestures.pressedAssetId}
    />
  );

  const [isExportOpen, setIsExportOpen] = useState(false);
  const openExport = useCallback(() => setIsExportOpen(true), []);
  const closeExport = useCallback(() => setIsExportOpen(false), []);

  const updates = useUpdates(editor.showNotification, () => lifeCycle.mayReplace("update"));

  const clipEdits = useClipEdits(editor);
  const fonts = useImportedFonts(editor);
  const [engine, setEngine] = useState<PlaybackEngine | null>(null);
  const canvasRatio = useCanvasRatio(editor);
  const preview = (
    <PreviewPanel
      {...editor}
      {...canvasRatio}
      playheadMs={playback.playheadMs}
      isPlaying={playback.isPlaying}
      onSetPlaying={playback.setIsPlaying}
      onTimeUpdate={playback.setPlayheadMs}
      onUpdateClipLayout={clipEdits.onSetClipLayout}
      onEngineReady={setEngine}
      onCanvasReady={works.onCanvasReady}
      fontLoadRevision={fonts.fontLoadRevision}
    />
  );

  const reversal = useReverseProgress(editor.showNotification);
  const inspector = (
    <InspectorPanel
      {...editor}
      {...clipEdits}
      {...fonts}
      projectPath={lifeCycle.projectPath}
      hasFile={lifeCycle.hasFile}
      engine={engine}
      selectedSubtitleItemIndex={gestures.selectedSubtitleItemIndex}
      onReverseFailed={reversal.onReverseFailed}
    />
  );

  const timeline = (
    <TimelinePanel
      {...editor}
      {...timelineEdits}
      {...zoom}
      gestures={gestures}
      onSelectClipIds={editor.setSelectedClipIds}
      playheadMs={playback.playheadMs}
      onSetPlayheadMs={playback.setPlayheadMs}
      isPlaying={playback.isPlaying}
      onPausePlayback={() => playback.setIsPlaying(false)}
      onProjectNew={lifeCycle.onProjectNew}
      onProjectOpen={lifeCycle.onProjectOpen}
      onFeedback={() => void openFeedbackPage(editor.showNotification)}
    />
  );

  return (
    <UndoStepContext.Provider value={editor.joinStep}>
      <OpenDialogsContext.Provider value={dialogs}>
        <div className="app">
          <TopBar
            hasProject={editor.project !== null}
            onProjectNew={lifeCycle.onProjectNew}
            onProjectOpen={lifeCycle.onProjectOpen}
            onSave={lifeCycle.saveProject}
            onSaveAs={lifeCycle.saveProjectAs}
            onExport={openExport}
          >
            <AccountController
              showNotification={editor.showNotification}
              onCheckUpdate={updates.checkForUpdates}
            />
          </TopBar>
          <ErrorBanner text={editor.errorText} />
          <WorkArea assets={assets} preview={preview} inspector={inspector} timeline={timeline} />

          {reversal.isReversing && <ReverseProgressOverlay />}
          <Toast message={editor.notification} />
          <DeleteWorkModal {...workActions.deletePrompt} />
          <ExportModal
            isOpen={isExportOpen}
            onOpen={openExport}
            onClose={closeExport}
            project={editor.project}
          />
          <UpdateModal {...updates.dialog} />
          {/* Last, because they may open over the update dialog. */}
          {lifeCycle.renamePrompt && <RenameDialog {...lifeCycle.renamePrompt} />}
          {lifeCycle.unsavedPrompt && <UnsavedChangesDialog {...lifeCycle.unsavedPrompt} />}
        </div>
      </OpenDialogsContext.Provider>
    </UndoStepContext.Provider>
  );
}
