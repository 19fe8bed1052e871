import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import type { UserSession } from "../model/account";
import { AccountSession, INITIAL_ACCOUNT_VIEW } from "./AccountSession";

const OPENED = "Browser opened. Please complete sign in there.";
const CANCELLED = "Sign in cancelled.";
const SIGNED_IN = "Sign in successful.";

const ANN = { avatar: null, nickname: "Ann" };
const NO_SESSION: UserSession = { token: null, userInfo: null };

type Answers = Record<string, (args: Record<string, unknown>) => unknown>;

const ok = (data: object = {}) => ({ code: 1, data });
const refusal = () => ({ code: 0 });
const unreachable = () => Promise.reject("Request failed: no network");
const wait = (ms: number) => vi.advanceTimersByTimeAsync(ms);
const after = (ms: number, reply: unknown) =>
  new Promise((resolve) => setTimeout(() => resolve(reply), ms));

/** A started session over a core whose service signs Ann in at the first poll. */
async function start(overrides: Answers = {}, stored = NO_SESSION) {
  const seen = { view: INITIAL_ACCOUNT_VIEW, notices: [] as string[], stored };
  const answers: Answers = {
    auth_load_session: () => seen.stored,
    auth_save_session: (session) => (seen.stored = { ...NO_SESSION, ...session }),
    auth_clear_session: () => (seen.stored = NO_SESSION),
    auth_get_web_login_url: () => ok({ login_url: "https://sign-in.example" }),
    auth_poll_token: () => ok({ token: "new" }),
    auth_check_login: () => ok(),
    auth_get_user_info: () => ok({ user_info: ANN }),
    auth_logout: () => ok(),
    openUrl: () => null,
    ...overrides,
  };
  const invoke = vi.fn(async (name: string, args = {}) => answers[name]!(args));
  vi.stubGlobal("window", { kivo: { invoke, openUrl: () => invoke("openUrl") } });
  const session = new AccountSession(
    (view) => (seen.view = view),
    (text) => seen.notices.push(text),
  );
  const stop = session.start();
  await wait(0);
  const calls = (name: string) =>
    invoke.mock.calls.filter((call) => call[0] === name).map((call) => call[1]);
  return { session, seen, calls, stop };
}

beforeEach(() => void vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("signing in", () => {
  test("polls two seconds after each answer, and gives up after five minutes", async () => {
    const { session, seen, calls } = await start({ auth_poll_token: () => after(1000, ok()) });
    void session.login();
    await wait(299_999);
    expect(seen.view.loginStatus).toBe("logging_in");
    await wait(60_000);
    expect(calls("auth_poll_token")).toHaveLength(100);
    expect(seen.view.loginStatus).toBe("unauthenticated");
    expect(seen.notices).toEqual([OPENED, "Sign in timed out. Please try again."]);
  });

  test.each<[string, Answers]>([
    ["an empty address", { auth_get_web_login_url: () => ok({ login_url: "" }) }],
    ["a reply that is no object", { auth_get_web_login_url: () => null }],
    ["a browser that does not open", { openUrl: unreachable }],
    ["one failed poll", { auth_poll_token: unreachable }],
    ["a code written as text", { auth_check_login: () => ({ code: "1" }) }],
    ["refused user information", { auth_get_user_info: refusal }],
    ["a session that cannot be saved", { auth_save_session: unreachable }],
  ])("fails on %s", async (_, answers) => {
    const { session, seen } = await start(answers);
    await session.login();
    expect(seen.view.loginStatus).toBe("error");
    expect(seen.notices.at(-1)).toBe("Sign in failed. Please try again later.");
    expect(seen.stored).toEqual(NO_SESSION);
  });

  test("a nickname that is no text counts as none", async () => {
    const { session, seen } = await start({
      auth_get_user_info: () => ok({ user_info: { nickname: 7, avatar: "a.png" } }),
    });
    await session.login();
    expect(seen.view).toEqual({
      loginStatus: "authenticated",
      userInfo: { avatar: "a.png", nickname: null },
    });
  });
});

describe("cancelling", () => {
  test("opens no browser when the address was still on its way", async () => {
    const { session, seen, calls } = await start({
      auth_get_web_login_url: () => after(500, ok({ login_url: "https://sign-in.example" })),
    });
    void session.login();
    session.cancelLogin();
    await wait(10_000);
    expect(calls("openUrl")).toEqual([]);
    expect(seen.notices).toEqual([CANCELLED]);
  });

  test.each([
    ["token", () => after(500, ok({ token: "late" }))],
    ["failure", () => after(500, null).then(unreachable)],
  ])("leaves a newer attempt untouched by the old poll's %s", async (_, latePoll) => {
    const poll = vi.fn<Answers[string]>(refusal).mockImplementationOnce(latePoll);
    const { session, seen, calls } = await start({ auth_poll_token: poll });
    void session.login();
    await wait(100);
    session.cancelLogin();
    void session.login();
    await wait(5000);

    const [first, ...later] = calls("auth_poll_token");
    expect(later).toHaveLength(3);
    expect(later).not.toContainEqual(first);
    expect(seen.view.loginStatus).toBe("logging_in");
    expect(seen.notices).toEqual([OPENED, CANCELLED, OPENED]);
  });

  test("comes too late once the token has arrived, and that ends a newer attempt", async () => {
    const { session, seen } = await start({
      auth_poll_token: vi.fn<Answers[string]>(refusal).mockReturnValueOnce(ok({ token: "new" })),
      auth_check_login: () => after(500, ok()),
    });
    void session.login();
    await wait(100);
    session.cancelLogin();
    void session.login();
    await wait(400_000);
    expect(seen.view.loginStatus).toBe("authenticated");
    expect(seen.notices).toEqual([OPENED, CANCELLED, OPENED, SIGNED_IN]);
    expect(seen.stored).toEqual({ token: "new", userInfo: ANN });
  });
});

describe("a restored session", () => {
  const stored = { token: "s3cret", userInfo: null };

  test("counts at once, and shows the missing user information without storing it", async () => {
    const { seen, calls } = await start({}, stored);
    await wait(899);
    expect(seen.view.loginStatus).toBe("authenticated");
    expect(calls("auth_check_login")).toEqual([]);
    await wait(1);
    expect(seen.view.userInfo).toEqual(ANN);
    expect(seen.stored).toBe(stored);
  });

  test("is not checked once the controller has gone", async () => {
    const { calls, stop } = await start({}, stored);
    stop();
    await wait(5000);
    expect(calls("auth_check_login")).toEqual([]);
  });

  test("survives a failed check, whose warning does not show the token", async () => {
    const warn = vi.spyOn(console, "warn").mockReturnValue();
    const { seen } = await start(
      { auth_check_login: () => Promise.reject("HTTP 502: token=s3cret") },
      stored,
    );
    await wait(5000);
    expect(seen).toMatchObject({ view: { loginStatus: "authenticated" }, notices: [], stored });
    expect(warn.mock.calls).toEqual([
      ["Deferred account validation failed:", "HTTP 502: token=***"],
    ]);
  });

  test("does not take its successor along when it is refused late", async () => {
    const { session, seen } = await start(
      { auth_check_login: ({ token }) => (token === "new" ? ok() : after(10_000, refusal())) },
      stored,
    );
    await wait(1000);
    await session.logout();
    await session.login();
    await wait(20_000);
    expect(seen.stored.token).toBe("new");
    expect(seen.notices).toEqual(["Signed out.", OPENED, SIGNED_IN]);
  });
});
