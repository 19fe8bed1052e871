import { RenameDialog } from "./components/prompts/RenameDialog";
import { UnsavedChangesDialog } from "./components/prompts/UnsavedChangesDialog";
import { ErrorBanner, Toast } from "./components/shell/Messages";
import { TopBar } from "./components/shell/TopBar";
import { WorkArea } from "./components/shell/WorkArea";
import { useEditor } from "./state/useEditor";
import { usePlayback } from "./state/usePlayback";
import { useProjectLifeCycle } from "./state/useProjectLifeCycle";
import { useShortcuts } from "./state/useShortcuts";
import { useTimelineEdits } from "./state/useTimelineEdits";
import { useWorks } from "./state/useWorks";

export function App() {
  const editor = useEditor();
  const playback = usePlayback();

  const works = useWorks();

  const lifeCycle = useProjectLifeCycle(editor, {
    saveWorkEntry: works.saveWorkEntry,
    onReplaced: () => undefined,
  });

  const timelineEdits = useTimelineEdits(editor, playback);
  useShortcuts(timelineEdits);

  const assets = null;

  const preview = null;

  const inspector = null;

  const timeline = null;

  return (
    <div className="app">
      <TopBar
        hasProject={editor.project !== null}
        onProjectNew={lifeCycle.onProjectNew}
        onProjectOpen={lifeCycle.onProjectOpen}
        onSave={lifeCycle.saveProject}
        onSaveAs={lifeCycle.saveProjectAs}
        onExport={() => undefined}
      />
      <ErrorBanner text={editor.errorText} />
      <WorkArea assets={assets} preview={preview} inspector={inspector} timeline={timeline} />

      <Toast message={editor.notification} />
      {lifeCycle.renamePrompt && <RenameDialog {...lifeCycle.renamePrompt} />}
      {lifeCycle.unsavedPrompt && <UnsavedChangesDialog {...lifeCycle.unsavedPrompt} />}
    </div>
  );
}
