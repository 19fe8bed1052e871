import { useEffect, useRef, useState } from "react";
import { exportCancel, type ExportProgress, exportStatus, exportVideo } from "../bridge/export";
import { pickSavePath, subscribe } from "../bridge/host";
import { translateWithFallback } from "../i18n/translate";
import { errorToText } from "../model/errors";
import { exportConfigFor, type ExportSettings } from "../model/exportSettings";
import type { KivoProject } from "../model/types";
import { useStableCallback } from "./useStableCallback";
import { useWorkOfEarlierPage } from "./useWorkOfEarlierPage";

const NOTHING_DONE: ExportProgress = { percent: 0, time_str: "00:00:00.00" };

const failureText = (error: unknown) =>
  translateWithFallback("export.failed", { error: errorToText(error) });

// Until its first frame is written, FFmpeg reports a time before the start.
const isShown = (progress: ExportProgress) => !progress.time_str.startsWith("-");

/**
 * Runs one export at a time. A page that comes in while an export runs, after a reload, shows that
 * one as if it had started it, and asks `onResumed` to open the dialog. `progress` is null while
 * no export runs.
 */
export function useExport(onFinished: () => void, onResumed: () => void) {
  const [progress, setProgress] = useState<ExportProgress | null>(null);
  const isStarting = useRef(false);
  const started = useRef<Promise<unknown>>(null);

  const noteEnd = useWorkOfEarlierPage(exportStatus, (status) => {
    if (!status.running) return;
    const reached = status.progress && isShown(status.progress) ? status.progress : NOTHING_DONE;
    setProgress((last) => last ?? reached);
    onResumed();
  });

  const end = useStableCallback((message: string) => {
    noteEnd();
    setProgress(null);
    alert(message);
  });

  const finish = useStableCallback(() => {
    end(translateWithFallback("export.success"));
    onFinished();
  });

  // Listening begins long before any export, so that not even the earliest failure is missed.
  useEffect(() => {
    const subscriptions = [
      subscribe<ExportProgress>("export-progress", (next) => {
        if (isShown(next)) setProgress((last) => last && next);
      }),
      subscribe("export-finished", finish),
      subscribe("export-cancelled", () => end(translateWithFallback("export.cancelled"))),
      subscribe<string>("export-error", (error) => end(failureText(error))),
    ];
    return () => subscriptions.forEach((unsubscribe) => unsubscribe());
  }, [end, finish]);

  async function handleExport(project: KivoProject, settings: ExportSettings) {
    if (isStarting.current) return;
    isStarting.current = true;
    try {
      const filter = { name: translateWithFallback("export.filterName"), extensions: ["mp4"] };
      const outputPath = await pickSavePath(filter, "export.mp4");
      if (!outputPath) return;
      setProgress(NOTHING_DONE);
      started.current = exportVideo(project, exportConfigFor(project, settings, outputPath));
      await started.current;
    } catch (error) {
      console.error("Failed to start the export:", error);
      end(failureText(error));
    } finally {
      isStarting.current = false;
    }
  }

  async function handleCancel() {
    try {
      // A cancel that overtook the start would find nothing to stop.
      await started.current;
      await exportCancel();
    } catch (error) {
      console.error("Failed to cancel the export:", error);
    }
  }

  return { progress, handleExport, handleCancel };
}
