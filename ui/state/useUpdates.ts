import { useRef, useState } from "react";
import { updateCheck, type UpdateCheckResult, updateStartInstall } from "../bridge/update";
import { type MessageKey, translateWithFallback } from "../i18n/translate";
import { useStableCallback } from "./useStableCallback";

/**
 * The update check, and the properties of the dialog that offers what it found. An update ends the
 * program, so `mayExit` first gets its chance to save the user's work, or to say no.
 */
export function useUpdates(
  showNotification: (text: string) => void,
  mayExit: () => Promise<boolean>,
) {
  const [updateInfo, setUpdateInfo] = useState<UpdateCheckResult | null>(null);
  const [startingUpdate, setStartingUpdate] = useState(false);
  const checkingUpdate = useRef(false);
  const notify = (message: MessageKey) => showNotification(translateWithFallback(message));

  const checkForUpdates = useStableCallback(async () => {
    if (checkingUpdate.current) return;
    checkingUpdate.current = true;
    notify("update.notify.checking");
    try {
      const result = await updateCheck();
      const offer = result.hasUpdate && result.downloadUrl ? result : null;
      setUpdateInfo(offer);
      if (!offer) notify("update.notify.latest");
    } catch (error) {
      console.error("Update check failed:", error);
      setUpdateInfo(null);
      notify("update.notify.failed");
    } finally {
      checkingUpdate.current = false;
    }
  });

  const closeUpdateDialog = useStableCallback(() => {
    if (!startingUpdate) setUpdateInfo(null);
  });

  const startUpdateInstall = useStableCallback(async () => {
    if (!updateInfo?.downloadUrl || startingUpdate) return;
    setStartingUpdate(true);
    try {
      if (!(await mayExit())) return setStartingUpdate(false);
      // On success the program exits, so the dialog is left as it is.
      await updateStartInstall(updateInfo.downloadUrl, updateInfo.packageHash);
    } catch (error) {
      console.error("Failed to start update:", error);
      setStartingUpdate(false);
      notify("update.notify.startFailed");
    }
  });

  return {
    checkForUpdates,
    dialog: {
      open: updateInfo !== null,
      currentVersion: updateInfo?.currentVersion ?? "",
      latestVersion: updateInfo?.version ?? "",
      changelog: updateInfo?.updateLog ?? null,
      mandatory: updateInfo?.isMandatory === true,
      starting: startingUpdate,
      onClose: closeUpdateDialog,
      onConfirm: startUpdateInstall,
    },
  };
}
