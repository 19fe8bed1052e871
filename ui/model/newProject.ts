import type { Translate } from "./message";
import { trackDisplayName, trailingNumber } from "./tracks";
import type { KivoProject } from "./types";

/** The core's default project with its English names put into the page's language. */
export function localizeNewProject(project: KivoProject, t: Translate): KivoProject {
  const tracks = project.timeline.tracks.map((track) => ({
    ...track,
    name: `${trackDisplayName(track.kind, t)} ${trailingNumber(track.name) ?? ""}`.trim(),
  }));
  return {
    ...project,
    name: t("common.untitledProject"),
    timeline: { tracks },
  };
}
