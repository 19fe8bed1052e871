import { feedbackGetUrl } from "../bridge/account";
import { openUrl } from "../bridge/host";
import { translateWithFallback } from "../i18n/translate";
import { feedbackPageUrl, PRODUCT_SOFT_NUMBER } from "../model/account";

/** Says whether the page was opened; if not, the user has been told. */
export async function openFeedbackPage(showNotification: (text: string) => void): Promise<boolean> {
  try {
    const url = await feedbackGetUrl(PRODUCT_SOFT_NUMBER);
    if (!url) throw new Error("The service named no feedback page");
    await openUrl(feedbackPageUrl(url));
    return true;
  } catch {
    showNotification(translateWithFallback("feedback.openError"));
    return false;
  }
}
