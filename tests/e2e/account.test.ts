import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { beforeEach, expect, test } from "vitest";
import { choosePanelAction, openPanel, PANEL } from "./support/accountPanel";
import { sharedApp } from "./support/fixture";
import { expectLastMessage, reloadRecordingMessages } from "./support/messages";
import { type Route, standInServices } from "./support/services";

const TOKEN = "s3cret-token";
const LOGIN_PAGE = "https://sign-in.example/desktop";
const BROWSER_OPENED = "Browser opened. Please complete sign in there.";

const ok = (data = {}) => ({ code: 1, msg: "", data });
const refusal = () => ({ code: 0, msg: "never shown", data: {} });
const silence: Route = () => undefined;

const services = standInServices({
  get_web_login_url: () => ok({ login_url: LOGIN_PAGE }),
  desktop_get_token: refusal,
  check_login: ({ form }) => (form.token === TOKEN ? ok() : refusal()),
  get_user_info: ({ token }) =>
    token === TOKEN ? ok({ user_info: { nickname: " ann ", avatar: null } }) : refusal(),
  logout: ({ token }) => (token === TOKEN ? ok() : refusal()),
  get_feedback_url: () => ok({ url: "https://feedback.example/?soft_number=" }),
});
const app = sharedApp(() => services.launchOptions());
const sessionFile = join(app.dataFolder, "account-session.json");

const expectTitle = (title: string) =>
  expect.poll(() => app.texts(".account-entry-title")).toEqual([title]);
const isPanelOpen = async () => (await app.page.$(PANEL)) !== null;

async function expectPanel(status: string, ...actions: string[]) {
  await openPanel(app);
  const shown = () => app.texts(".account-status-pill, .account-panel-action");
  await expect.poll(shown).toEqual([status, ...actions]);
}
const SERVICE_ACTIONS = ["Check for Updates", "Feedback"];
const expectSignedOut = () => expectPanel("Signed out", "Sign in now", ...SERVICE_ACTIONS);

async function reloadWithSession(text: string) {
  mkdirSync(app.dataFolder, { recursive: true });
  writeFileSync(sessionFile, text);
  await reloadRecordingMessages(app);
}

beforeEach(async () => {
  rmSync(sessionFile, { force: true });
  rmSync(app.path("opened"), { force: true });
  await reloadRecordingMessages(app);
});

test("a sign-in through the browser outlasts a restart, until the user signs out", async () => {
  await expectSignedOut();
  await choosePanelAction(app, "Sign in now");
  await expectLastMessage(app, BROWSER_OPENED);
  await expectTitle("Signing in");
  expect(await isPanelOpen()).toBe(false);

  await expect.poll(() => services.requestsTo("desktop_get_token")).not.toEqual([]);
  const nonce = services.requestsTo("desktop_get_token")[0]!.form.client_nonce;
  expect(nonce).toMatch(/^[0-9a-f]{32}$/);
  await expect
    .poll(() => app.opened())
    .toEqual([`${LOGIN_PAGE}?client_type=desktop&client_nonce=${nonce}`]);

  services.route("desktop_get_token", ({ form }) =>
    form.client_nonce === nonce ? ok({ token: TOKEN }) : refusal(),
  );
  await expectLastMessage(app, "Sign in successful.");
  await expectTitle("ann");
  expect(await app.texts(".account-entry-avatar-fallback")).toEqual(["A"]);
  expect(readFileSync(sessionFile, "utf8")).not.toContain(TOKEN);

  await app.restart(services.launchOptions());
  await expectTitle("ann");
  await expect.poll(() => services.requestsTo("check_login")[1]?.form).toEqual({ token: TOKEN });

  await reloadRecordingMessages(app);
  await choosePanelAction(app, "Sign out");
  await expectLastMessage(app, "Signed out.");
  expect(await isPanelOpen()).toBe(false);
  expect(existsSync(sessionFile)).toBe(false);
  await expectSignedOut();
  expect(app.output).not.toContain(TOKEN);
});

test("a sign-in can be cancelled, times out after five minutes, and fails on garbage", async () => {
  await choosePanelAction(app, "Sign in now");
  await expectPanel("Signing in", "Cancel sign in", ...SERVICE_ACTIONS);
  await choosePanelAction(app, "Cancel sign in");
  await expectLastMessage(app, "Sign in cancelled.");
  expect(await isPanelOpen()).toBe(true);

  await choosePanelAction(app, "Sign in now");
  await expectLastMessage(app, BROWSER_OPENED);
  await app.page.evaluate(() => {
    const now = Date.now;
    Date.now = () => now() + 300_000;
  });
  await expectLastMessage(app, "Sign in timed out. Please try again.");
  await expectSignedOut();

  services.route("desktop_get_token", (_, response) => void response.end("<html>"));
  await choosePanelAction(app, "Sign in now");
  await expectLastMessage(app, "Sign in failed. Please try again later.");
  await expectPanel("Error", "Sign in now", ...SERVICE_ACTIONS);
});

test("a stored session ends when the service rejects it, and a damaged one is none", async () => {
  await reloadWithSession(JSON.stringify({ token: "stale" }));
  await expectLastMessage(app, "Your session has expired. Please sign in again.");
  await expectSignedOut();
  expect(existsSync(sessionFile)).toBe(false);

  await reloadWithSession('{"token": "cut sho');
  await expectSignedOut();
  expect(existsSync(sessionFile)).toBe(true);
});

test("a refused sign-out leaves the user signed in, picture and all", async () => {
  services.route("avatar", (_, response) => {
    response.setHeader("content-type", "image/svg+xml");
    response.end('<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9"/>');
  });
  services.route("logout", refusal);
  const userInfo = { avatar: services.url("/avatar"), nickname: "  " };
  await reloadWithSession(JSON.stringify({ token: TOKEN, userInfo }));

  await choosePanelAction(app, "Sign out");
  await expectLastMessage(app, "Failed to sign out.");
  expect(await app.texts(".account-entry-title, .account-panel-title")).toEqual([
    "Signed in",
    "Account",
  ]);
  await expectPanel("Signed in", ...SERVICE_ACTIONS, "Sign out");
  expect(existsSync(sessionFile)).toBe(true);
  const pictureWidth = () => app.page.$eval("img.account-entry-avatar", (img) => img.naturalWidth);
  await expect.poll(pictureWidth).toBe(9);
});

test("feedback opens from the panel and from the empty timeline, but never a local file", async () => {
  const page = "https://feedback.example/?soft_number=10047";
  await choosePanelAction(app, "Feedback");
  await expect.poll(isPanelOpen).toBe(false);
  await app.click(".timeline-empty-feedback");
  await expect.poll(() => app.opened()).toEqual([page, page]);
  expect(services.requestsTo("get_feedback_url")[0]!.form).toEqual({ soft_number: "10047" });

  services.route("get_feedback_url", () => ok({ url: "file:///bin/sh" }));
  await choosePanelAction(app, "Feedback");
  await expectLastMessage(app, "Unable to open the feedback page. Please try again later.");
  expect(await isPanelOpen()).toBe(true);
  expect(app.opened()).toHaveLength(2);
});

test("the panel closes on Escape, its button or a press outside, not on one inside", async () => {
  for (const dismiss of [
    () => app.press("Escape"),
    () => app.click(".account-entry-trigger"),
    () => app.click({ x: 4, y: 4 }),
  ]) {
    await openPanel(app);
    await app.click(".account-panel-desc");
    expect(await isPanelOpen()).toBe(true);
    await dismiss();
    await expect.poll(isPanelOpen).toBe(false);
  }
});

test("a silent service holds up neither the window nor its closing", async () => {
  services.route("check_login", silence);
  await reloadWithSession(JSON.stringify({ token: TOKEN }));
  await expect.poll(() => services.requestsTo("check_login")).toHaveLength(1);
  await choosePanelAction(app, "Feedback");
  await expect.poll(isPanelOpen).toBe(false);

  services.route("check", silence);
  await choosePanelAction(app, "Check for Updates");
  await expect.poll(() => services.requestsTo("check")).toHaveLength(1);
  const askedAt = Date.now();
  await choosePanelAction(app, "Check for Updates");
  expect(await app.close()).toBe(0);
  // Had it waited for the check, it would have sat out that check's 20 seconds.
  expect(Date.now() - askedAt).toBeLessThan(19_000);
  expect(services.requestsTo("check")).toHaveLength(1);
});
