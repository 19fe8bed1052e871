import { filePathToAssetUrl } from "../bridge/host";
import type { ActiveClip } from "./activeClips";
import { previewSources } from "./previewSources";
import { createHiddenElement, type PictureSlot } from "./slots";

/** A slot for a still image. */
export class ImageLayer implements PictureSlot {
  readonly element = createHiddenElement("img");
  currentClipId: string | null = null;
  currentAssetPath: string | null = null;
  private currentSourcePath: string | null = null;
  isLoaded = false;
  pictureVersion = 0;

  constructor(onPicture: () => void) {
    this.element.onload = () => {
      this.isLoaded = this.element.complete && this.element.naturalWidth > 0;
      this.pictureVersion++;
      onPicture();
    };
    this.element.onerror = () => {
      console.warn("[syncImageLayer] 图片加载失败:", this.currentAssetPath);
      const source = this.currentSourcePath;
      if (source && source === this.currentAssetPath) previewSources.failedInPage(source);
    };
  }

  get picture() {
    return this.isLoaded ? this.element : null;
  }

  sync({ clip, assetPath, sourcePath }: ActiveClip) {
    this.currentClipId = clip.id;
    this.currentSourcePath = sourcePath;
    if (assetPath === this.currentAssetPath) return;
    this.currentAssetPath = assetPath;
    this.isLoaded = false;
    this.element.src = filePathToAssetUrl(assetPath);
  }

  release() {
    this.currentClipId = null;
    this.currentAssetPath = null;
    this.isLoaded = false;
    this.element.removeAttribute("src");
  }
}
