import type { UserInfo, UserSession } from "../model/account";
import { invoke } from "./host";

/** The core passes the account service's replies on unread, so any part may be any JSON value. */
const member = (value: unknown, key: string): unknown =>
  (value as Record<string, unknown> | null | undefined)?.[key];

function textMember(value: unknown, key: string): string | null {
  const text = member(value, key);
  return typeof text === "string" ? text : null;
}

/** The reply's `data`, or null when the service refuses. Rejects when there is no reply. */
async function ask(command: string, args?: object): Promise<{ data: unknown } | null> {
  const reply = await invoke<unknown>(command, args);
  return member(reply, "code") === 1 ? { data: member(reply, "data") } : null;
}

const askText = async (key: string, command: string, args?: object) =>
  textMember((await ask(command, args))?.data, key) || null;

export const authGetWebLoginUrl = () => askText("login_url", "auth_get_web_login_url");

/** Null until the user has signed in on the page that was opened with this nonce. */
export const authPollToken = (clientNonce: string) =>
  askText("token", "auth_poll_token", { clientNonce });

export const authCheckLogin = async (token: string) =>
  (await ask("auth_check_login", { token })) !== null;

/** Null when the service refuses; it may also agree and know nothing about the user. */
export async function authGetUserInfo(
  token: string,
): Promise<{ userInfo: UserInfo | null } | null> {
  const reply = await ask("auth_get_user_info", { token });
  if (!reply) return null;
  const info = member(reply.data, "user_info");
  if (info == null) return { userInfo: null };
  return {
    userInfo: { avatar: textMember(info, "avatar"), nickname: textMember(info, "nickname") },
  };
}

export const authLogout = async (token: string) => (await ask("auth_logout", { token })) !== null;

export const feedbackGetUrl = (softNumber: string) =>
  askText("url", "feedback_get_url", { softNumber });

export const authLoadSession = () => invoke<UserSession>("auth_load_session");

export const authSaveSession = (session: UserSession) =>
  invoke<UserSession>("auth_save_session", session);

export const authClearSession = () => invoke<UserSession>("auth_clear_session");
