import type { VideoAdjustments } from "../model/types";
import { type FilterPass, passesFor, settingValue, VERTEX_SHADER } from "./filterPasses";
import { type Picture, pictureSize, smoothingFor } from "./slots";

type GL = WebGL2RenderingContext;
export type Size = [width: number, height: number];

/** The shown size in whole pixels, but no more than the source has in either direction. */
export const workingSize = ([sourceWidth, sourceHeight]: Size, [shownWidth, shownHeight]: Size) =>
  [
    Math.max(1, Math.min(sourceWidth, Math.ceil(shownWidth))),
    Math.max(1, Math.min(sourceHeight, Math.ceil(shownHeight))),
  ] as Size;

function createShader(gl: GL, type: GLenum, source: string) {
  const shader = gl.createShader(type);
  if (!shader) return null;
  gl.shaderSource(shader, source);
  gl.compileShader(shader);
  if (gl.getShaderParameter(shader, gl.COMPILE_STATUS)) return shader;
  console.error("[WebGLFilterProcessor] Shader compile error:", gl.getShaderInfoLog(shader));
  gl.deleteShader(shader);
  return null;
}

function createProgram(gl: GL, pass: FilterPass) {
  const program = gl.createProgram();
  for (const shader of [
    createShader(gl, gl.VERTEX_SHADER, VERTEX_SHADER),
    createShader(gl, gl.FRAGMENT_SHADER, pass.fragmentShader),
  ]) {
    if (shader) gl.attachShader(program, shader);
    // An attached shader lives on until its program goes.
    gl.deleteShader(shader);
  }
  gl.linkProgram(program);
  if (gl.getProgramParameter(program, gl.LINK_STATUS)) return program;
  console.error("[WebGLFilterProcessor] Program link error:", gl.getProgramInfoLog(program));
  gl.deleteProgram(program);
  return null;
}

/** One triangle that covers the whole target, as the vertices of the next draws. */
function createGeometry(gl: GL) {
  const buffer = gl.createBuffer();
  gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
  gl.bufferData(gl.ARRAY_BUFFER, Float32Array.of(0, 0, 2, 0, 0, 2), gl.STATIC_DRAW);
  gl.enableVertexAttribArray(0);
  gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
  return buffer;
}

/** Leaves the new texture bound. */
function createTexture(gl: GL) {
  const texture = gl.createTexture();
  gl.bindTexture(gl.TEXTURE_2D, texture);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
  return texture;
}

/** A texture of a size that draws can be made into. */
function createTarget(gl: GL, width: number, height: number) {
  const texture = createTexture(gl);
  gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, width, height);
  return texture;
}

/** What the passes need from one frame to the next, made again for another size. */
interface Resources {
  width: number;
  height: number;
  geometry: WebGLBuffer;
  framebuffer: WebGLFramebuffer;
  input: WebGLTexture;
  /** The two textures that passes take turns to draw into and read from. */
  targets: [WebGLTexture, WebGLTexture];
}

function createResources(gl: GL, width: number, height: number): Resources {
  return {
    width,
    height,
    geometry: createGeometry(gl),
    framebuffer: gl.createFramebuffer(),
    input: createTexture(gl),
    targets: [createTarget(gl, width, height), createTarget(gl, width, height)],
  };
}

function deleteResources(gl: GL, { geometry, framebuffer, input, targets }: Resources) {
  gl.deleteBuffer(geometry);
  gl.deleteFramebuffer(framebuffer);
  for (const texture of [input, ...targets]) gl.deleteTexture(texture);
}

/**
 * Applies a clip's picture settings at the size that the preview shows, which is most often far
 * below the source's: without a graphics processor every pass costs in proportion to its pixels.
 * The context is opened when the first picture needs it.
 */
export class WebGLFilterProcessor {
  private readonly canvas = document.createElement("canvas");
  /** The source reduced to the size shown, which the canvas draws far faster than the passes. */
  private readonly reduced = document.createElement("canvas").getContext("2d");
  private readonly programs = new Map<FilterPass, WebGLProgram | null>();
  private context: GL | null | undefined;
  /** Kept from frame to frame: a new texture every frame costs more than the passes at this size. */
  private resources: Resources | null = null;

  constructor() {
    // Preventing the default asks for the context back; its programs are gone for good.
    this.canvas.addEventListener("webglcontextlost", (event) => {
      event.preventDefault();
      this.programs.clear();
      this.resources = null;
    });
  }

  /**
   * The adjusted picture, at most `shownSize` in device pixels and never larger than the source,
   * valid until the next call; or `source` itself when there is nothing to adjust or it cannot be
   * done.
   */
  process(source: Picture, adjustments: VideoAdjustments, shownSize: Size): Picture {
    const passes = passesFor(adjustments);
    const gl = passes.length > 0 && this.openContext();
    if (!gl) return source;
    const [width, height] = workingSize(pictureSize(source), shownSize);
    const steps = passes.flatMap((pass) => {
      const program = this.programFor(gl, pass);
      return program ? [{ program, settings: pass.settings }] : [];
    });
    const maxSize = gl.getParameter(gl.MAX_TEXTURE_SIZE) as number;
    if (steps.length === 0 || Math.max(width, height) > maxSize) return source;
    const reduced = this.reduce(source, width, height);
    if (!reduced) return source;

    if (this.canvas.width !== width) this.canvas.width = width;
    if (this.canvas.height !== height) this.canvas.height = height;
    gl.viewport(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight);
    const { framebuffer, input, targets } = this.resourcesFor(gl, width, height);

    gl.bindTexture(gl.TEXTURE_2D, input);
    // The reduced copy is drawn upside down already, which spares the upload a copy of its own.
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, reduced === source);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, reduced);

    let texture = input;
    for (const [index, { program, settings }] of steps.entries()) {
      const output = index === steps.length - 1 ? null : targets[index % 2 === 0 ? 0 : 1];
      gl.bindFramebuffer(gl.FRAMEBUFFER, output && framebuffer);
      if (output) {
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, output, 0);
      }
      gl.useProgram(program);
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.uniform2f(gl.getUniformLocation(program, "u_textureSize"), width, height);
      for (const setting of settings) {
        const value = settingValue(adjustments, setting) / 100;
        gl.uniform1f(gl.getUniformLocation(program, `u_${setting}`), value);
      }
      gl.drawArrays(gl.TRIANGLES, 0, 3);
      if (output) texture = output;
    }
    return this.canvas;
  }

  /** The source at the working size: itself when that is its own size. */
  private reduce(source: Picture, width: number, height: number): Picture | null {
    const [sourceWidth, sourceHeight] = pictureSize(source);
    if (width === sourceWidth && height === sourceHeight) return source;
    const ctx = this.reduced;
    if (!ctx) return null;
    if (ctx.canvas.width !== width) ctx.canvas.width = width;
    if (ctx.canvas.height !== height) ctx.canvas.height = height;
    ctx.imageSmoothingQuality = smoothingFor(source, [width, height]);
    ctx.setTransform(1, 0, 0, -1, 0, height);
    ctx.drawImage(source, 0, 0, width, height);
    return ctx.canvas;
  }

  private resourcesFor(gl: GL, width: number, height: number) {
    const kept = this.resources;
    if (kept?.width === width && kept.height === height) return kept;
    if (kept) deleteResources(gl, kept);
    return (this.resources = createResources(gl, width, height));
  }

  private openContext() {
    if (this.context === undefined) {
      this.context = this.canvas.getContext("webgl2", {
        premultipliedAlpha: false,
        preserveDrawingBuffer: true,
        antialias: false,
        depth: false,
      });
      if (!this.context) console.warn("[WebGLFilterProcessor] WebGL 不可用");
    }
    return this.context?.isContextLost() ? null : this.context;
  }

  private programFor(gl: GL, pass: FilterPass) {
    if (!this.programs.has(pass)) this.programs.set(pass, createProgram(gl, pass));
    return this.programs.get(pass);
  }
}
