import { openSync, closeSync, writeSync } from "node:fs";
import { expect, test } from "vitest";
import { sharedApp } from "./support/fixture";
import { colorDistance, makeImage, makeVideo } from "./support/media";

const app = sharedApp();

const request = (path: string, range?: string) =>
  app.page.evaluate(
    (path, range) =>
      new Promise<{ status: number; text: string }>((resolve) => {
        const request = new XMLHttpRequest();
        request.open("GET", window.kivo.assetUrl(path));
        if (range) request.setRequestHeader("Range", range);
        request.onloadend = () => resolve({ status: request.status, text: request.responseText });
        request.send();
      }),
    path,
    range,
  );

test("a file of any name is served", async () => {
  for (const name of ["a b#c?d.txt", "100%25 %zz+.txt", "字幕 🎬.srt", "wait../..x", "a\\b"]) {
    expect(await request(app.writeFile(name, "content"))).toEqual({ status: 200, text: "content" });
  }
});

test("a missing file, a folder and a step to a parent folder are refused", async () => {
  app.writeFile("inner/secret.txt", "secret");
  for (const path of ["missing.txt", "inner", "inner/../inner/secret.txt"]) {
    expect(await request(`${app.folder}/${path}`)).toEqual({ status: 0, text: "" });
  }
});

test("a range is served from deep inside a file too large to read whole", async () => {
  const offset = 5 * 2 ** 30;
  const file = openSync(app.path("sparse.bin"), "w");
  writeSync(file, "here it is", offset);
  closeSync(file);
  const answer = await request(app.path("sparse.bin"), `bytes=${offset}-${offset + 3}`);
  expect(answer).toEqual({ status: 206, text: "here" });
});

test("a video seeks, and its frames and sound are open to canvas, WebGL and Web Audio", async () => {
  const video = "color=red:s=64x48:d=5[a];color=blue:s=64x48[b];[a][b]concat";
  const path = await makeVideo(app.path("clip #1.mp4"), { video, seconds: 30 });
  const seen = await app.page.evaluate(async (path) => {
    const video = document.createElement("video");
    const next = (event: string) => new Promise((done) => video.addEventListener(event, done));
    Object.assign(video, { crossOrigin: "anonymous", src: window.kivo.assetUrl(path) });
    await next("loadeddata");
    video.currentTime = 8;
    await next("seeked");

    const audio = new AudioContext();
    await audio.audioWorklet.addModule("/noise-reduction-processor.js");
    const analyser = audio.createMediaElementSource(video).connect(audio.createAnalyser());
    await video.play();
    const samples = new Float32Array(256);
    while (!samples.some((sample) => sample !== 0) && !video.ended) {
      await new Promise(requestAnimationFrame);
      (analyser as AnalyserNode).getFloatTimeDomainData(samples);
    }

    const canvas = document.createElement("canvas").getContext("2d")!;
    canvas.drawImage(video, 0, 0);
    const gl = document.createElement("canvas").getContext("webgl2")!;
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, video);
    const heard = !video.ended;
    video.pause();
    return { pixel: [...canvas.getImageData(9, 9, 1, 1).data], glError: gl.getError(), heard };
  }, path);
  expect(colorDistance(seen.pixel, [0, 0, 255])).toBeLessThan(30);
  expect(seen).toMatchObject({ glError: 0, heard: true });
});

test("an image leaves the canvas readable", async () => {
  const path = await makeImage(app.path("red.png"));
  const pixel = await app.page.evaluate(async (path) => {
    const source = { crossOrigin: "anonymous", src: window.kivo.assetUrl(path) };
    const image = Object.assign(new Image(), source);
    await image.decode();
    const canvas = document.createElement("canvas").getContext("2d")!;
    canvas.drawImage(image, 0, 0);
    return [...canvas.getImageData(0, 0, 1, 1).data];
  }, path);
  expect(colorDistance(pixel, [255, 0, 0])).toBeLessThan(5);
});

test("the default family draws with the files that its stored paths stand for", async () => {
  const drawn = await app.page.evaluate(async () => {
    const draw = async (font: string) => {
      await document.fonts.load(font);
      const canvas = document.createElement("canvas").getContext("2d")!;
      canvas.font = font;
      canvas.fillText("Wig 直骨 한", 0, 60);
      return canvas.canvas.toDataURL();
    };
    const drawFromFile = async (name: string) => {
      const url = window.kivo.assetUrl(`C:\\Windows\\Fonts\\${name}.ttc`);
      document.fonts.add(new FontFace(name, `url("${url}")`));
      return draw(`50px ${name}`);
    };
    return {
      family: [await draw('50px "Microsoft YaHei"'), await draw('bold 50px "Microsoft YaHei"')],
      files: [await drawFromFile("msyh"), await drawFromFile("msyhbd")],
    };
  });
  expect(drawn.family.map((picture, face) => picture === drawn.files[face])).toEqual([true, true]);
  expect(drawn.family[0] === drawn.family[1]).toBe(false);
});

test("an unknown page file falls back to the page shell", async () => {
  const served = await app.page.evaluate(() =>
    ["/index.html", "/", "/index", "/assets/misspelt.js", "/icon.svg"].map((path) => {
      const request = new XMLHttpRequest();
      request.open("GET", path, false);
      request.send();
      return request.responseText.slice(0, 4);
    }),
  );
  expect(served).toEqual(["<!do", "<!do", "<!do", "<!do", "<svg"]);
});
