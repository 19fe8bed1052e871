/** The folder beside a project's file that holds the sound detached from its videos. */
export function mediaAudioDirForProject(projectPath: string): string {
  const stem = projectPath.replaceAll("\\", "/").replace(/\.kivo\.json$/, "");
  return `${stem.includes("/") ? "" : "./"}${stem}.media/audio`;
}
