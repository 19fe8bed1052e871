import { translateWithFallback } from "../i18n/translate";
import { trackDisplayName, trailingNumber } from "./tracks";
import type { KivoProject } from "./types";

/** The core's default project with its English names put into the page's language. */
export function localizeNewProject(project: KivoProject): KivoProject {
  const tracks = project.timeline.tracks.map((track) => ({
    ...track,
    name: `${trackDisplayName(track.kind)} ${trailingNumber(track.name) ?? ""}`.trim(),
  }));
  return {
    ...project,
    name: translateWithFallback("common.untitledProject"),
    timeline: { tracks },
  };
}
