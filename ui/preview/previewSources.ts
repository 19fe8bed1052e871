import { makePreviewCopy, type PreviewCopyEvent } from "../bridge/media";
import { filePathToAssetUrl, subscribe } from "../bridge/host";
import { errorToText } from "../model/errors";
import type { AssetKind } from "../model/types";

/** How the page shows a medium: the file itself, or a copy that ffmpeg makes for the web view. */
export type PreviewSource =
  | { status: "checking" }
  | { status: "direct" }
  | { status: "preparing"; percent: number }
  | { status: "ready"; copyPath: string }
  | { status: "failed"; error: string };

type Loadable = HTMLVideoElement | HTMLAudioElement | HTMLImageElement;

function settle(element: Loadable, success: string) {
  return new Promise<boolean>((resolve) => {
    element.addEventListener(success, () => resolve(true), { once: true });
    element.addEventListener("error", () => resolve(false), { once: true });
  });
}

/**
 * Whether the web view can show the file, found by trying: it fails to open it, or it opens a
 * video without a picture that it can decode (the web view then plays its sound only). The
 * video's metadata tell the latter, and are not waited beyond then: the data of a file that is
 * only tried may never come.
 */
async function showsInPage(path: string, kind: AssetKind) {
  if (kind === "image") {
    const image = new Image();
    const loaded = settle(image, "load");
    image.src = filePathToAssetUrl(path);
    return (await loaded) && image.naturalWidth > 0;
  }
  const element = document.createElement(kind === "video" ? "video" : "audio");
  const hasPicture = () => !(element instanceof HTMLVideoElement) || element.videoWidth > 0;
  element.muted = true;
  element.preload = "auto";
  const loaded = Promise.race([
    settle(element, "loadeddata"),
    new Promise<false>((resolve) => {
      element.addEventListener("loadedmetadata", () => hasPicture() || resolve(false));
    }),
  ]);
  element.src = filePathToAssetUrl(path);
  try {
    return (await loaded) && hasPicture();
  } finally {
    element.removeAttribute("src");
    element.load();
  }
}

/** The preview sources of all media, shared by every part of the page that shows them. */
class PreviewSources {
  private readonly sources = new Map<string, PreviewSource>();
  private readonly listeners = new Set<() => void>();
  private listening = false;

  get(path: string): PreviewSource | undefined {
    return this.sources.get(path);
  }

  /** The file that the page loads to show or play the medium. */
  sourceOf(path: string) {
    const source = this.sources.get(path);
    return source?.status === "ready" ? source.copyPath : path;
  }

  /** Finds out, once per file, whether the medium needs a copy, and has it made. */
  prepare(path: string, kind: AssetKind) {
    if (kind === "text" || this.sources.has(path)) return;
    this.set(path, { status: "checking" });
    void showsInPage(path, kind).then((shows) => {
      if (this.sources.get(path)?.status !== "checking") return;
      if (shows) this.set(path, { status: "direct" });
      else void this.makeCopy(path);
    });
  }

  /** The web view opened the file but then failed to decode it, which some files do half-way. */
  failedInPage(path: string) {
    const status = this.sources.get(path)?.status;
    if (status === undefined || status === "checking" || status === "direct")
      void this.makeCopy(path);
  }

  private async makeCopy(path: string) {
    this.listen();
    this.set(path, { status: "preparing", percent: 0 });
    try {
      this.set(path, { status: "ready", copyPath: await makePreviewCopy(path) });
    } catch (error) {
      console.warn("[PreviewSources] no preview copy of", path, error);
      this.set(path, { status: "failed", error: errorToText(error) });
    }
  }

  subscribe(listener: () => void) {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  }

  private listen() {
    if (this.listening) return;
    this.listening = true;
    subscribe<PreviewCopyEvent>("preview-copy-progress", ({ input_path, percent }) => {
      if (this.sources.get(input_path)?.status === "preparing") {
        this.set(input_path, { status: "preparing", percent });
      }
    });
  }

  private set(path: string, source: PreviewSource) {
    this.sources.set(path, source);
    for (const listener of this.listeners) listener();
  }
}

export const previewSources = new PreviewSources();
