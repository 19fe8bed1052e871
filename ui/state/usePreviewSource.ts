import { useEffect, useSyncExternalStore } from "react";
import { useI18n } from "../i18n/I18nProvider";
import type { AssetKind } from "../model/types";
import { type PreviewSource, previewSources } from "../preview/previewSources";

const subscribe = (listener: () => void) => previewSources.subscribe(listener);

/** The medium's preview source, which is prepared as soon as something shows the medium. */
export function usePreviewSource(path: string | null | undefined, kind: AssetKind) {
  useEffect(() => {
    if (path) previewSources.prepare(path, kind);
  }, [path, kind]);
  const source = useSyncExternalStore(subscribe, () =>
    path ? previewSources.get(path) : undefined,
  );
  return { source, loadPath: source?.status === "ready" ? source.copyPath : (path ?? "") };
}

/** What the user is told about a preview copy: nothing unless one is being made or has failed. */
export function usePreviewSourceText() {
  const { t } = useI18n();
  return (source: PreviewSource | undefined) => {
    if (source?.status === "preparing") {
      return t("preview.copy.preparing", { percent: Math.round(source.percent * 100) });
    }
    return source?.status === "failed" ? t("preview.copy.failed", { error: source.error }) : null;
  };
}
