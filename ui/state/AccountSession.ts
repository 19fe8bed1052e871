import {
  authCheckLogin,
  authClearSession,
  authGetUserInfo,
  authGetWebLoginUrl,
  authLoadSession,
  authLogout,
  authPollToken,
  authSaveSession,
} from "../bridge/account";
import { openUrl } from "../bridge/host";
import { type MessageKey, translateWithFallback } from "../i18n/translate";
import { loginPageUrl, type LoginStatus, type UserSession } from "../model/account";
import { errorToText } from "../model/errors";

const LOGIN_POLL_INTERVAL_MS = 2000;
const LOGIN_POLL_TIMEOUT_MS = 300_000;
const SESSION_CHECK_DELAY_MS = 900;

/** Ties the sign-in made in the browser to this one attempt. */
const makeClientNonce = () =>
  typeof crypto.randomUUID === "function"
    ? crypto.randomUUID().replaceAll("-", "")
    : `${Date.now()}-${Math.random().toString(36).slice(2, 12)}`;

/** What the panel may know: everything but the token. */
export interface AccountView extends Pick<UserSession, "userInfo"> {
  loginStatus: LoginStatus;
}

export const INITIAL_ACCOUNT_VIEW: AccountView = { loginStatus: "idle", userInfo: null };

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/** An error text quotes the service's answer, and that may quote the token. */
const withoutToken = (error: unknown, token: string) =>
  errorToText(error).replaceAll(token, "***").replaceAll(encodeURIComponent(token), "***");

/** Who is signed in, and every way in which that changes. No method rejects. */
export class AccountSession {
  private state: AccountView & UserSession = { ...INITIAL_ACCOUNT_VIEW, token: null };
  /** The one live sign-in. An attempt that no longer finds itself here has been cancelled. */
  private attempt: symbol | null = null;

  constructor(
    private readonly onChange: (view: AccountView) => void,
    private readonly showNotification: (text: string) => void,
  ) {}

  /** Restores the saved session. The returned function ends that, and any sign-in. */
  start(): () => void {
    const life = new AbortController();
    void this.restore(life.signal);
    return () => {
      life.abort();
      this.attempt = null;
    };
  }

  async login() {
    const attempt = (this.attempt = Symbol());
    const isLive = () => this.attempt === attempt;
    this.update({ loginStatus: "logging_in" });
    try {
      const token = await this.obtainToken(isLive);
      if (token) await this.completeLogin(token);
      else if (isLive()) this.settle("unauthenticated", "account.notify.loginTimeout");
    } catch {
      if (isLive()) this.settle("error", "account.notify.loginFailed");
    }
  }

  cancelLogin() {
    const loginStatus = this.state.token ? "authenticated" : "unauthenticated";
    this.settle(loginStatus, "account.notify.loginCancelled");
  }

  /** Says whether the user is now signed out. */
  async logout(): Promise<boolean> {
    const { token } = this.state;
    try {
      if (token && !(await authLogout(token))) throw new Error("The service refused");
      await this.forget();
      this.notify("account.notify.logoutSuccess");
      return true;
    } catch {
      this.notify("account.notify.logoutFailed");
      return false;
    }
  }

  /** Null when the attempt is cancelled or runs out of time. */
  private async obtainToken(isLive: () => boolean): Promise<string | null> {
    const loginUrl = await authGetWebLoginUrl();
    if (!isLive()) return null;
    if (!loginUrl) throw new Error(translateWithFallback("account.error.loginUrl"));
    const nonce = makeClientNonce();
    await openUrl(loginPageUrl(loginUrl, nonce));
    if (isLive()) this.notify("account.notify.openBrowser");

    const deadline = Date.now() + LOGIN_POLL_TIMEOUT_MS;
    while (isLive() && Date.now() < deadline) {
      const token = await authPollToken(nonce);
      if (!isLive()) break;
      if (token) return token;
      await pause(LOGIN_POLL_INTERVAL_MS);
    }
    return null;
  }

  /** Runs to its end even if cancelled, and then also ends any attempt begun meanwhile. */
  private async completeLogin(token: string) {
    if (!(await authCheckLogin(token))) {
      throw new Error(translateWithFallback("account.error.loginStatus"));
    }
    const reply = await authGetUserInfo(token);
    if (!reply) throw new Error(translateWithFallback("account.error.userInfo"));
    const session = { token, userInfo: reply.userInfo };
    this.update({ ...session, loginStatus: "authenticated" });
    this.update(await authSaveSession(session));
    this.settle("authenticated", "account.notify.loginSuccess");
  }

  private async restore(life: AbortSignal) {
    try {
      const session = await authLoadSession();
      if (life.aborted) return;
      const { token } = session;
      this.update({ ...session, loginStatus: token ? "authenticated" : "unauthenticated" });
      if (!token) return;
      await pause(SESSION_CHECK_DELAY_MS);
      if (!life.aborted) await this.validate(token, life);
    } catch (error) {
      if (life.aborted) return;
      this.update({ loginStatus: "unauthenticated" });
      console.warn("Account session restore failed:", error);
    }
  }

  /** Only a refusal ends a restored session: without a network it stays in force. */
  private async validate(token: string, life: AbortSignal) {
    // The user may sign out, and in again, before a slow answer about the old token arrives.
    const isCurrent = () => this.state.token === token;
    try {
      const valid = await authCheckLogin(token);
      if (!isCurrent()) return;
      if (!valid) {
        await this.forget();
        if (!life.aborted) this.notify("account.notify.sessionExpired");
      } else if (!this.state.userInfo) {
        const reply = await authGetUserInfo(token);
        if (reply && isCurrent() && !life.aborted) this.update(reply);
      }
    } catch (error) {
      if (life.aborted) return;
      console.warn("Deferred account validation failed:", withoutToken(error, token));
    }
  }

  private async forget() {
    this.update({ ...(await authClearSession()), loginStatus: "unauthenticated" });
  }

  /** Ends the live attempt. */
  private settle(loginStatus: LoginStatus, message: MessageKey) {
    this.attempt = null;
    this.update({ loginStatus });
    this.notify(message);
  }

  private update(change: Partial<AccountView & UserSession>) {
    this.state = { ...this.state, ...change };
    this.onChange({ loginStatus: this.state.loginStatus, userInfo: this.state.userInfo });
  }

  private notify(message: MessageKey) {
    this.showNotification(translateWithFallback(message));
  }
}
