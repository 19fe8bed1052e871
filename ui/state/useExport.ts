import { useEffect, useRef, useState } from "react";
import { exportCancel, type ExportProgress, exportStatus, exportVideo } from "../bridge/export";
import { pickSavePath, subscribe } from "../bridge/host";
import { translateWithFallback } from "../i18n/translate";
import { errorToText } from "../model/errors";
import { exportConfigFor, type ExportSettings } from "../model/exportSettings";
import type { KivoProject } from "../model/types";
import { useStableCallback } from "./useStableCallback";
import { useWorkOfEarlierPage } from "./useWorkOfEarlierPage";

/** A running export that the page shows, with its last progress; none before the first. */
export interface ShownExport {
  progress: ExportProgress | null;
}

export type ExportStage = "preparing" | "encoding" | "finishing";

/**
 * Before FFmpeg has reported any frame it opens its sources and fills its filters; once every frame
 * has gone to the encoder, the encoder's last frames and the file's index remain, which it does not
 * report until they are done.
 */
export const exportStage = ({ progress }: ShownExport): ExportStage =>
  !progress ? "preparing" : progress.percent >= 1 ? "finishing" : "encoding";

const failureText = (error: unknown) =>
  translateWithFallback("export.failed", { error: errorToText(error) });

// Until its first frame is written, FFmpeg reports a time before the start.
const isShown = (progress: ExportProgress) => !progress.time_str.startsWith("-");

/**
 * Runs one export at a time. A page that comes in while an export runs, after a reload, shows that
 * one as if it had started it, and asks `onResumed` to open the dialog. `shown` is null while no
 * export is shown.
 */
export function useExport(onFinished: () => void, onResumed: () => void) {
  const [shown, setShown] = useState<ShownExport | null>(null);
  // Ahead of `shown`, which the events read only after the next render.
  const isShowing = useRef(false);
  const isStarting = useRef(false);
  const started = useRef<Promise<unknown>>(null);

  const finish = useStableCallback(onFinished);
  const show = useStableCallback((progress: ExportProgress | null) => {
    if (!isShowing.current) onResumed();
    isShowing.current = true;
    setShown({ progress });
  });

  const noteEnd = useWorkOfEarlierPage(exportStatus, (status) => {
    if (!status.running) return;
    show(status.progress && isShown(status.progress) ? status.progress : null);
  });

  const stop = useStableCallback((message: string) => {
    isShowing.current = false;
    setShown(null);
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
      setShown({ progress: null });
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

  return { shown, handleExport, handleCancel };
}
