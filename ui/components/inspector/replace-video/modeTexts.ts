import type { Translate } from "../../../i18n/translate";
import type { ReplaceGeometry } from "../../../model/replaceGeometry";
import { formatDurationTimecode } from "../../../model/timecode";

/** The dialog's texts that depend on how the new video takes the clip's place. */
export function modeTexts(t: Translate, geometry: ReplaceGeometry, clipDurationMs: number) {
  const original = formatDurationTimecode(clipDurationMs);
  const duration = formatDurationTimecode(geometry.selectionDurationMs);
  switch (geometry.mode) {
    case "trim": {
      const selection = t("replaceVideo.selection", { duration });
      const start = formatDurationTimecode(geometry.selectionStartMs);
      return {
        explanation: t("replaceVideo.helper.trimShort"),
        badge: t("replaceVideo.mode.trim"),
        hint: selection,
        status: t("replaceVideo.selectionStart", { duration: start }),
        lengths: t("replaceVideo.originalVsTarget", { original, target: selection }),
      };
    }
    case "fit-full": {
      const target = t("replaceVideo.asset", { duration });
      return {
        explanation: t("replaceVideo.helper.fitFullShort"),
        badge: t("replaceVideo.mode.fitFull"),
        hint: t("replaceVideo.fullPreview"),
        status: t("replaceVideo.useFullVideo"),
        lengths: t("replaceVideo.originalVsTarget", { original, target }),
      };
    }
    case "preview-short":
      return {
        explanation: t("replaceVideo.helper.shortShort"),
        badge: t("replaceVideo.mode.full"),
        hint: t("replaceVideo.fullPreview"),
        status: t("replaceVideo.replacedDuration", { duration }),
        lengths: t("replaceVideo.originalVsReplaced", { original, replaced: duration }),
      };
  }
}
