import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { createServer, type ServerResponse } from "node:http";
import { join } from "node:path";
import { Readable } from "node:stream";
import { text } from "node:stream/consumers";
import { afterAll, beforeAll, beforeEach, expect, test } from "vitest";
import type { WorkItem } from "../../ui/model/types";
import { choosePanelAction, openPanel } from "./support/accountPanel";
import { showTab } from "./support/assets";
import { sharedApp } from "./support/fixture";
import { expectLastMessage, reloadRecordingMessages } from "./support/messages";
import { listen, type Route, standInServices } from "./support/services";

const TOKEN = "s3cret-token";
const LOGIN_PAGE = "https://sign-in.example/desktop";

const ok = (data = {}) => ({ code: 1, msg: "", data });
const refusal = () => ({ code: 0, msg: "never shown", data: {} });

const services = standInServices({
  get_web_login_url: () => ok({ login_url: LOGIN_PAGE }),
  desktop_get_token: () => ok({ token: TOKEN }),
  check_login: ({ form }) => (form.token === TOKEN ? ok() : refusal()),
  get_user_info: () => ok({ user_info: null }),
  logout: ({ token }) => (token === TOKEN ? ok() : refusal()),
});
const app = sharedApp(() => services.launchOptions());
const sessionFile = join(app.dataFolder, "account-session.json");

/** What the page has warned about in its console, since the test began. */
let warnings: string[] = [];
beforeAll(() => app.page.on("console", (message) => void warnings.push(message.text())));

/** A server on another port, and so of another origin, that takes note of all it is sent. */
const elsewhere: { url: string; headers: object; body: string }[] = [];
const otherOrigin = createServer(async (request, response) => {
  elsewhere.push({ url: request.url!, headers: request.headers, body: await text(request) });
  response.end(JSON.stringify(ok({ login_url: LOGIN_PAGE })));
});
let otherOriginUrl = "";
beforeAll(async () => void (otherOriginUrl = `http://127.0.0.1:${await listen(otherOrigin)}`));
afterAll(() => otherOrigin.close().closeAllConnections());

beforeEach(async () => {
  warnings = [];
  elsewhere.length = 0;
  writeSession(null);
  await reloadRecordingMessages(app);
});

function writeSession(session: object | null) {
  mkdirSync(app.dataFolder, { recursive: true });
  writeFileSync(sessionFile, JSON.stringify(session ?? {}));
}

async function reloadWithSession() {
  writeSession({ token: TOKEN });
  await reloadRecordingMessages(app);
}

const expectWarning = (expected: string | RegExp) =>
  expect
    .poll(() => warnings)
    .toContainEqual(typeof expected === "string" ? expected : expect.stringMatching(expected));

async function expectPanel(status: string, ...actions: string[]) {
  await openPanel(app);
  const shown = () => app.texts(".account-status-pill, .account-panel-action");
  await expect.poll(shown).toEqual([status, ...actions]);
}

const redirect =
  (status: number, to: (path: string) => string): Route =>
  ({ url }, response) =>
    void response.writeHead(status, { location: to(url) }).end();
const toOtherOrigin = (status: number) => redirect(status, (path) => otherOriginUrl + path);

test("a request with the token is not redirected to another origin, one without it is", async () => {
  services.route("get_web_login_url", toOtherOrigin(307));
  services.route("check_login", toOtherOrigin(307));
  await choosePanelAction(app, "Sign in now");
  await expectLastMessage(app, "Sign in failed. Please try again later.");
  await expectPanel("Error", "Sign in now", "Check for Updates", "Feedback");
  expect(services.requestsTo("check_login").map(({ form }) => form)).toEqual([{ token: TOKEN }]);

  // The check at start-up sends the token in the form, a sign-out in the header.
  services.route("check_login", toOtherOrigin(308));
  services.route("logout", toOtherOrigin(307));
  await reloadWithSession();
  await expectWarning(
    "Deferred account validation failed: " +
      "Request failed: redirect to another origin, where the token may not go",
  );
  await choosePanelAction(app, "Sign out");
  await expectLastMessage(app, "Failed to sign out.");
  await expectPanel("Signed in", "Check for Updates", "Feedback", "Sign out");

  expect(elsewhere.map(({ url }) => url)).toEqual(["/account/soft_desktop/get_web_login_url"]);
  expect(JSON.stringify(elsewhere)).not.toContain(TOKEN);

  // Within the service's own origin the token goes along.
  const moved = redirect(308, (path) => services.url(`${path}?moved`));
  services.route("logout", (request, response) => {
    if (!request.url.endsWith("?moved")) return moved(request, response);
    return request.token === TOKEN ? ok() : refusal();
  });
  await choosePanelAction(app, "Sign out");
  await expectLastMessage(app, "Signed out.");
  expect(existsSync(sessionFile)).toBe(false);
});

/** The largest that the program has been since `resetPeakMemory`, in bytes. */
function peakMemory() {
  const status = readFileSync(`/proc/${app.process.pid}/status`, "utf8");
  return Number(status.match(/^VmHWM:\s+(\d+) kB$/m)![1]) * 1024;
}
function resetPeakMemory() {
  writeFileSync(`/proc/${app.process.pid}/clear_refs`, "5");
  return peakMemory();
}

/** Sends that many bytes as they are read, and says how many left before the reader stopped. */
function stream(response: ServerResponse, status: number, size: number) {
  const chunk = Buffer.alloc(64 << 10, "x");
  const sent = { bytes: 0 };
  const body = new Readable({
    read() {
      this.push(sent.bytes < size ? chunk.subarray(0, size - sent.bytes) : null);
      sent.bytes += chunk.length;
    },
  });
  response.writeHead(status, { "content-type": "application/json" });
  response.on("close", () => body.destroy());
  body.pipe(response);
  return sent;
}

test.each([
  { status: 200, size: 200 << 20 },
  { status: 500, size: 50 << 20 },
])("an answer of $size bytes with $status is cut off as it comes", async ({ status, size }) => {
  let sent = { bytes: 0 };
  const huge: Route = (_, response) => void (sent = stream(response, status, size));
  services.route("get_web_login_url", huge);
  services.route("check_login", huge);
  const before = resetPeakMemory();

  await choosePanelAction(app, "Sign in now");
  await expectLastMessage(app, "Sign in failed. Please try again later.");
  await expectPanel("Error", "Sign in now", "Check for Updates", "Feedback");
  await reloadWithSession();
  await expectWarning(
    "Deferred account validation failed: " +
      "Failed to read response body: the answer is larger than 1048576 bytes",
  );
  await expectPanel("Signed in", "Check for Updates", "Feedback", "Sign out");

  expect(sent.bytes).toBeLessThan(size / 4);
  expect(peakMemory() - before).toBeLessThan(100 << 20);
});

test("a long error body is quoted by its start and its size", async () => {
  services.route("check_login", (_, response) => void stream(response, 502, 300_000));
  await reloadWithSession();
  await expectWarning(
    /^Deferred account validation failed: HTTP 502: x+\.\.\. \(300000 bytes in all\)$/,
  );
  const warning = warnings.find((each) => each.includes("HTTP 502"))!;
  expect(warning.length).toBeLessThan(17_000);
  await expectPanel("Signed in", "Check for Updates", "Feedback", "Sign out");
});

test("a cover far larger than any preview is refused, and the work is saved without it", async () => {
  await app.click(".top-bar ::-p-text(New Project)");
  await app.page.waitForSelector(".track-lane-row");
  await app.page.evaluate(() => {
    const huge = `data:image/png;base64,${"A".repeat((64 << 20) - 21)}`;
    HTMLCanvasElement.prototype.toDataURL = () => huge;
  });
  await app.click(".top-bar ::-p-text(Save Project)");
  await app.fill(".app-modal-input", "Too big");
  await app.press("Return");

  await expectWarning(
    "Failed to save work cover: Cover is too large: 67108865 bytes, at most 67108864",
  );
  await showTab(app, "Works");
  await expect.poll(() => app.texts(".work-title")).toEqual(["Too big"]);
  const works = JSON.parse(
    readFileSync(join(app.dataFolder, "works-index.json"), "utf8"),
  ) as WorkItem[];
  expect(works.map(({ cover_path }) => cover_path)).toEqual([""]);
});
