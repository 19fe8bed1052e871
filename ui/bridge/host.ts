export interface FileFilter {
  name: string;
  extensions: readonly string[];
}

/** What the shell gives the page before any script runs. */
interface Host {
  /** Rejects with the core's error text. */
  invoke<Result>(name: string, args?: object): Promise<Result>;
  listen<Payload>(
    event: string,
    handler: (event: { payload: Payload }) => void,
  ): Promise<() => void>;
  openDialog(options: {
    multiple: boolean;
    filters?: FileFilter[];
    title?: string;
  }): Promise<string[] | null>;
  saveDialog(options: {
    defaultPath?: string;
    filters?: FileFilter[];
    title?: string;
  }): Promise<string | null>;
  openUrl(url: string): Promise<void>;
  assetUrl(path: string): string;
  /**
   * Asks `guard` before the window closes; it answers whether the window may close. The user may
   * have chosen to save already, in the window's own question.
   */
  guardClose(guard: (saveFirst: boolean) => Promise<boolean>): Promise<void>;
  /** Tells whether there are unsaved changes: none when null, else the words to ask about them. */
  setUnsavedChanges(question: CloseQuestion | null): Promise<void>;
}

/** The window's own question before it closes, for when the page is too busy to ask. */
export interface CloseQuestion {
  text: string;
  detail: string;
  save: string;
  discard: string;
  cancel: string;
}

declare global {
  interface Window {
    kivo: Host;
  }
}

export const invoke = <Result = null>(name: string, args: object = {}) =>
  window.kivo.invoke<Result>(name, args);

/** Listens to an event of the core until the returned function is called. */
export function subscribe<Payload>(event: string, handler: (payload: Payload) => void) {
  let active = true;
  const listening = window.kivo.listen<Payload>(event, ({ payload }) => {
    if (active) handler(payload);
  });
  return () => {
    active = false;
    void listening.then((unlisten) => unlisten());
  };
}

/** The chosen files; none when the dialog was cancelled. */
export const pickFiles = async () => (await window.kivo.openDialog({ multiple: true })) ?? [];

export const pickFile = async (filter: FileFilter) =>
  (await window.kivo.openDialog({ multiple: false, filters: [filter] }))?.[0] ?? null;

export const pickSavePath = (filter: FileFilter, defaultPath?: string) =>
  window.kivo.saveDialog({ filters: [filter], defaultPath });

export const openUrl = (url: string) => window.kivo.openUrl(url);

export const guardWindowClose = (guard: (saveFirst: boolean) => Promise<boolean>) =>
  window.kivo.guardClose(guard);

let reportedQuestion: string | undefined;

/** Tells the window, when it changes, whether and in which words to ask before it closes. */
export function reportUnsavedChanges(question: CloseQuestion | null) {
  const text = JSON.stringify(question);
  if (text === reportedQuestion) return;
  reportedQuestion = text;
  void window.kivo.setUnsavedChanges(question);
}

/** The address by which the page loads a local file. */
export const filePathToAssetUrl = (path: string) =>
  /^(data:|blob:|https?:\/\/)/.test(path) ? path : window.kivo.assetUrl(path);

/** A local file as UTF-8 text. `fetch` does not work on the shell's schemes. */
export function readTextFile(path: string): Promise<string> {
  return new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open("GET", filePathToAssetUrl(path));
    request.responseType = "arraybuffer";
    request.onloadend = () => {
      const bytes = request.response as ArrayBuffer | null;
      if (bytes && request.status < 400) resolve(new TextDecoder().decode(bytes));
      else reject(new Error(`Cannot read ${path}`));
    };
    request.send();
  });
}
