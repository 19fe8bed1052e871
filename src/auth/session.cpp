/*
 * Keeps the session in one JSON file, whose token is sealed on the way out and unsealed on the way
 * in. No copy stays in memory: each call finds the path afresh and works on the file. Failures
 * come back as text that names the step.
 */
#include "auth/session.h"

#include "json/read.h"
#include "json/write.h"
#include "platform/secrets.h"
#include "utils/folders.h"
#include "utils/text_file.h"

namespace kivo {

Result<UserSession> auth_load_session() {
  const auto path = session_path();
  if (!path) return fail(path.error());
  // Having no file is the normal signed-out state, so it must not reach the read below and become
  // an error.
  if (!path_exists(*path)) return UserSession{};
  const auto text = read_text_file(*path);
  if (!text) return fail("Failed to read session file: {}", text.error());
  auto session = json::read<UserSession>(*text);
  if (!session) return fail("Failed to parse session file: {}", session.error());
  // A file that holds its token as plain text is still read.
  if (auto& token = session->token) token = unprotect_secret(*token).value_or(*token);
  return session;
}

Result<UserSession> auth_save_session(std::optional<std::string> token,
                                      std::optional<UserInfo> user_info) {
  const UserSession session{std::move(token), std::move(user_info)};
  const auto path = session_path();
  if (!path) return fail(path.error());

  // Only this copy gets the sealed token; the caller is given `session`, with the plain one.
  UserSession stored = session;
  if (session.token) {
    const auto sealed = protect_secret(*session.token);
    // Leaves before the file is touched, so the earlier session survives a failed sealing.
    if (!sealed) return fail("Failed to serialize session: {}", sealed.error());
    stored.token = *sealed;
  }
  const auto written = replace_file(*path, json::write_pretty(stored), owner_only);
  if (!written) return fail("Failed to write session file: {}", written.error());
  return session;
}

Result<UserSession> auth_clear_session() {
  const auto path = session_path();
  if (!path) return fail(path.error());
  if (!path_exists(*path)) return UserSession{};
  const auto removed = remove_file(*path);
  if (!removed) return fail("Failed to remove session file: {}", removed.error());
  return UserSession{};
}

}  // namespace kivo
