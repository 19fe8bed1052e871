import { useSyncExternalStore } from "react";
import { fileName } from "../../model/media";
import type { KivoProject } from "../../model/types";
import { collectActiveClips } from "../../preview/activeClips";
import { previewSources } from "../../preview/previewSources";
import { usePreviewSourceText } from "../../state/usePreviewSource";

const subscribe = (listener: () => void) => previewSources.subscribe(listener);
/** A number that changes whenever a preview source does. */
let revision = 0;
previewSources.subscribe(() => revision++);

/** Says which media under the playhead are still being prepared for the preview, or cannot be. */
export function PreviewCopyNotice({
  project,
  playheadMs,
}: {
  project: KivoProject;
  playheadMs: number;
}) {
  useSyncExternalStore(subscribe, () => revision);
  const describe = usePreviewSourceText();
  const active = collectActiveClips(project, playheadMs, 0);
  const paths = new Set(
    [...active.video, ...active.image, ...active.audio].map((e) => e.sourcePath),
  );
  const lines = [...paths].flatMap((path) => {
    const text = describe(previewSources.get(path));
    return text ? [`${fileName(path)}: ${text}`] : [];
  });
  if (lines.length === 0) return null;
  return (
    <div className="preview-copy-notice" role="status">
      {lines.map((line) => (
        <div key={line}>{line}</div>
      ))}
    </div>
  );
}
