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
 * no export is shown.
 */
export function useExport(onFinished: () => void, onResumed: () => void) {
  const [progress, setProgress] = useState<ExportProgress | null>(null);
  // Ahead of `progress`, which the events read only after the next render.
  const isShowing = useRef(false);
  const isStarting = useRef(false);
  const started = useRef<Promise<unknown>>(null);

  const finish = useStableCallback(onFinished);
  const show = useStableCallback((reached: ExportProgress) => {
    if (!isShowing.current) onResumed();
    isShowing.current = true;
    setProgress(reached);
  });

  const noteEnd = useWorkOfEarlierPage(exportStatus, (status) => {
    if (!status.running) return;
    show(status.progress && isShown(status.progress) ? status.progress : NOTHING_DONE);
  });

  const stop = useStableCallback((message: string) => {
    isShowing.current = false;
    setProgress(null);
    alert(message);
  });

  /** Only the end of an export that the page shows is news to the user. */
  const end = useStableCallback((message: string) => {
    noteEnd();
    if (!isShowing.current) return false;
    stop(message);
    return true;
  });

  // Listening begins long before any export, so that not even the earliest failure is missed.
  useEffect(() => {
    const subscriptions = [
      // Also shows an export that started as the page came in, too late for it to be asked about.
      subscribe<ExportProgress>("export-progress", (next) => {
        if (isShown(next)) show(next);
      }),
      subscribe("export-finished", () => {
        if (end(translateWithFallback("export.success"))) finish();
      }),
      subscribe("export-cancelled", () => end(translateWithFallback("export.cancelled"))),
      subscribe<string>("export-error", (error) => end(failureText(error))),
    ];
    return () => subscriptions.forEach((unsubscribe) => unsubscribe());
  }, [show, end, finish]);

  async function handleExport(project: KivoProject, settings: ExportSettings) {
    if (isStarting.current) return;
    isStarting.current = true;
    try {
      const filter = { name: translateWithFallback("export.filterName"), extensions: ["mp4"] };
      const outputPath = await pickSavePath(filter, "export.mp4");
      if (!outputPath) return;
      isShowing.current = true;
      setProgress(NOTHING_DONE);
      started.current = exportVideo(project, exportConfigFor(project, settings, outputPath));
      await started.current;
    } catch (error) {
      console.error("Failed to start the export:", error);
      stop(failureText(error));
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
