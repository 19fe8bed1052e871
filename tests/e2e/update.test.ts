import { copyFileSync, existsSync, readdirSync, readFileSync } from "node:fs";
import { createServer } from "node:https";
import { dirname, join } from "node:path";
import { beforeEach, expect, onTestFinished, test, vi } from "vitest";
import { choosePanelAction, PANEL } from "./support/accountPanel";
import type { App } from "./support/app";
import { sharedApp } from "./support/fixture";
import { expectLastMessage, reloadRecordingMessages } from "./support/messages";
import { listen, LOOPBACK_EXECUTABLE, standInServices } from "./support/services";
import { runProgram } from "./support/system";

const OFFER = {
  has_update: true,
  version: "1.2.0",
  download_url: ' https://files.example/a "b" $(c).zip ',
  update_log: "\n Faster export\n  Fewer faults \n",
};
const BACKDROP = { x: 4, y: 300 };

const services = standInServices({ check: () => OFFER });
// A copy in a folder of its own, so that an updater can be put beside it.
const program = () => app.path("program folder/editor");
const app: App = sharedApp(() => {
  copyFileSync(LOOPBACK_EXECUTABLE, program());
  return services.launchOptions(program());
});

const buttons = () => app.texts(".update-modal button:enabled");

async function showOffer() {
  await choosePanelAction(app, "Check for Updates");
  await app.page.waitForSelector(".update-modal");
}

beforeEach(() => reloadRecordingMessages(app));

test("nothing is asked until the user does, and an update without an address is none", async () => {
  services.route("check", () => ({ ...OFFER, download_url: "" }));
  await choosePanelAction(app, "Check for Updates");
  await expectLastMessage(app, "You are already on the latest version.");
  expect(services.requestsTo("check").map(({ url }) => url)).toEqual([
    "/update/api/v1/updates/check/?software=10047&version=1.0.0",
  ]);
  expect(await buttons()).toEqual([]);
});

test("a server with an untrusted certificate is refused", async () => {
  const [key, cert] = [app.path("key.pem"), app.path("cert.pem")];
  const selfSigned = "req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1".split(" ");
  const forLoopback = ["-addext", "subjectAltName=IP:127.0.0.1"];
  await runProgram("openssl", [...selfSigned, ...forLoopback, "-keyout", key, "-out", cert]);
  const onRequest = vi.fn((_, response) => response.end(JSON.stringify(OFFER)));
  const impostor = createServer({ key: readFileSync(key), cert: readFileSync(cert) }, onRequest);
  const location = `https://127.0.0.1:${await listen(impostor)}/`;
  onTestFinished(() => void impostor.close());
  services.route("check", (_, response) => void response.writeHead(302, { location }).end());

  await choosePanelAction(app, "Check for Updates");
  await expectLastMessage(app, "Unable to check for updates right now. Please try again later.");
  await expect.poll(() => app.output).toMatch(/Update check request failed: SSL certificate/);
  expect(onRequest).not.toHaveBeenCalled();
});

test("an optional update can be put off with its button or the backdrop", async () => {
  await showOffer();
  expect(await app.texts(".app-modal-title, .app-modal-subtitle, .app-modal-message")).toEqual([
    "New version available: 1.2.0",
    "Current version 1.0.0, latest version 1.2.0.",
    "Faster export\n  Fewer faults",
  ]);
  await app.click(".app-modal-title");
  await expect.poll(() => app.page.$(PANEL)).toBeNull();
  expect(await buttons()).toEqual(["Later", "Update Now"]);
  await app.click("button::-p-text(Later)");
  await expect.poll(buttons).toEqual([]);

  await showOffer();
  await app.click(BACKDROP);
  await expect.poll(buttons).toEqual([]);
});

test("a mandatory update stays on offer, even when the updater is missing", async () => {
  services.route("check", () => ({ ...OFFER, is_mandatory: true, update_log: " \n" }));
  await showOffer();
  expect(await app.texts(".app-modal-message")).toEqual([
    "No update log was provided for this release.",
  ]);
  await app.click(BACKDROP);
  await app.press("Escape");
  await app.click("button::-p-text(Update Now)");
  await expectLastMessage(app, "Failed to launch the updater.");
  expect(await buttons()).toEqual(["Update Now"]);
});

test("the hand-over saves the work, passes ten arguments, and the updater outlives the exit", async () => {
  const record = app.path("updater-arguments");
  // It reports only once the program has gone.
  const script = `#!/bin/sh
    while kill -0 "\${10}" 2>/dev/null; do sleep 0.05; done
    printf '%s\\0' "$@" > "${record}.part" && mv "${record}.part" "${record}"`;
  app.writeFile("program folder/updater", script, 0o755);
  await expect(app.invoke("update_start_install", { downloadUrl: "a\0b" })).rejects.toThrow(
    "Failed to launch updater.exe: ",
  );

  await app.click(".top-bar ::-p-text(New Project)");
  await app.click(".track-btn");
  await showOffer();
  await app.click("button::-p-text(Update Now)");
  await app.click(".app-modal-btn::-p-text(Cancel)");
  await expect.poll(buttons).toEqual(["Later", "Update Now"]);

  await app.click("button::-p-text(Update Now)");
  await app.click(".app-modal-btn::-p-text(Save Project)");
  await app.click(".app-modal-btn::-p-text(Confirm)");
  expect(await app.exited()).toBe(0);
  expect(readdirSync(join(app.dataFolder, "Projects"))).toHaveLength(1);
  await expect.poll(() => existsSync(record)).toBe(true);
  expect(readFileSync(record, "utf8").split("\0").slice(0, -1)).toEqual([
    ...["--url", OFFER.download_url],
    ...["--hash", ""],
    ...["--dir", dirname(program())],
    ...["--exe", "editor"],
    ...["--pid", String(app.process.pid)],
  ]);
});
