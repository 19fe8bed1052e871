/** A step of the dialog, for finding out why some video gives no filmstrip. */
export const trace = (event: string, values: object, level: "log" | "warn" | "error" = "log") =>
  console[level]("[ReplaceVideoModalDebug]", event, values);

export const warn = (message: string, error: unknown) =>
  console.warn("[替换视频弹窗]", message, error);
