import { translateWithFallback } from "../../../i18n/translate";

declare global {
  interface Window {
    EyeDropper?: new () => { open(): Promise<{ sRGBHex: string }> };
  }
}

/** The colour that the user picks anywhere on the screen; null when there is none. */
export async function pickScreenColor(): Promise<string | null> {
  if (!window.EyeDropper) {
    alert(translateWithFallback("colorPicker.eyeDropperUnsupported"));
    return null;
  }
  try {
    return (await new window.EyeDropper().open()).sRGBHex;
  } catch (error) {
    console.log("EyeDropper cancelled or failed:", error);
    return null;
  }
}
