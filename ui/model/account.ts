export type LoginStatus = "idle" | "logging_in" | "authenticated" | "unauthenticated" | "error";

export interface UserInfo {
  avatar: string | null;
  nickname: string | null;
}

export interface UserSession {
  token: string | null;
  userInfo: UserInfo | null;
}

/** The number by which the maker's services know this product. */
export const PRODUCT_SOFT_NUMBER = "10047";

/** Empty when the user has no nickname, or one of blanks alone. */
export const nicknameOf = (userInfo: UserInfo | null) => userInfo?.nickname?.trim() ?? "";

export function avatarInitial(userInfo: UserInfo | null): string {
  // Taken by code point: half of an emoji is no letter.
  const [first = "K"] = nicknameOf(userInfo);
  return first.toUpperCase();
}

export const loginPageUrl = (loginUrl: string, nonce: string) =>
  `${loginUrl}?client_type=desktop&client_nonce=${encodeURIComponent(nonce)}`;

export const feedbackPageUrl = (url: string) =>
  url.endsWith("soft_number=") ? url + PRODUCT_SOFT_NUMBER : url;
