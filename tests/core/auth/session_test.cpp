/*
 * Saves, loads and clears the account session through the app's commands and checks the answers
 * against the files on disk. The fixture gives each test its own sandbox, where the session file
 * and the key file lie at paths the tests also damage, replace or block with folders. Together
 * they pin what is stored, who may read it and which failure text belongs to which step.
 */
#include <gmock/gmock.h>

#include "support/recording_app.h"
#include "support/results.h"
#include "support/sandbox.h"

namespace kivo::test {
namespace {

using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;
using testing::StartsWith;

constexpr const char* empty_session = R"({"token":null,"userInfo":null})";
constexpr const char* signed_in =
    R"({"token":"s3cret-token","userInfo":{"avatar":null,"nickname":"小明"}})";

class Session : public testing::Test {
 protected:
  Result<std::string> load() { return app.invoke("auth_load_session"); }
  Result<std::string> save(std::string args) {
    return app.invoke("auth_save_session", std::move(args));
  }
  Result<std::string> clear() { return app.invoke("auth_clear_session"); }

  // Must stay ahead of file and key: members are built in this order, and those two take their
  // paths from it.
  Sandbox sandbox;
  RecordingApp app;
  const fs::path file = sandbox.data_dir() / "account-session.json";
  const fs::path key = sandbox / "home/.local/state/kivo-lite/secret.key";
};

TEST_F(Session, ALoadAnswersWhatWasSavedUntilItIsCleared) {
  EXPECT_EQ(must(load()), empty_session);
  EXPECT_FALSE(path_exists(file));

  // An empty token stays "" and isn't turned into null; unknown fields are dropped and absent ones
  // come back as null.
  const std::pair<const char*, const char*> cases[] = {
      {signed_in, signed_in},
      {"{}", empty_session},
      {R"({"token":"","userInfo":{"email":"dropped"}})",
       R"({"token":"","userInfo":{"avatar":null,"nickname":null}})"},
  };
  for (const auto& [args, session] : cases) {
    EXPECT_EQ(must(save(args)), session);
    EXPECT_EQ(must(load()), session);
  }

  EXPECT_EQ(must(clear()), empty_session);
  EXPECT_FALSE(path_exists(file));
  EXPECT_EQ(must(clear()), empty_session);
}

TEST_F(Session, TheTokenIsStoredEncryptedForItsOwnerAlone) {
  // An unencrypted token still loads, and the extra read permission is there for the save to
  // remove.
  sandbox.write(file.native(), R"({"token":"plain","later":[1]})");
  fs::permissions(file, fs::perms::others_read, fs::perm_options::add);
  EXPECT_EQ(must(load()), R"({"token":"plain","userInfo":null})");

  must(save(signed_in));
  // 72 base64 characters with two for padding are 52 bytes, 40 more than the 12 of the token.
  EXPECT_THAT(contents(file), MatchesRegex(R"(\{
  "token": "[A-Za-z0-9+/]{70}==",
  "userInfo": \{
    "avatar": null,
    "nickname": "小明"
  \}
\})"));
  for (const fs::path& path : {file, key}) {
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  }

  // The file alone, as another user would have it, does not give the token away.
  for (const std::string& other_key : {std::string(32, 'k'), std::string("cut short")}) {
    sandbox.write(key.native(), other_key);
    EXPECT_THAT(must(load()), Not(HasSubstr("s3cret-token")));
  }
  must(save(signed_in));
  EXPECT_EQ(must(load()), signed_in);
}

TEST_F(Session, ADamagedFileFailsToLoadAndIsLeftAsItIs) {
  // An empty file counts as damaged, unlike an absent one, and a repeated key is refused too.
  for (const std::string text : {"", R"({"token":"a)", "{} x", "\xEF\xBB\xBF{}", R"({"token":7})",
                                 R"({"token":null,"token":"a"})", R"({"userInfo":"me"})"}) {
    sandbox.write(file.native(), text);
    EXPECT_THAT(error_of(load()), StartsWith("Failed to parse session file: ")) << text;
    EXPECT_EQ(contents(file), text);
  }
  // Bytes that aren't UTF-8 already fail at the reading step, not as a parse error.
  sandbox.write(file.native(), "{\"token\":\"\xFF\"}");
  EXPECT_THAT(error_of(load()), StartsWith("Failed to read session file: "));
}

TEST_F(Session, ASaveThatCannotProtectTheTokenKeepsTheOldSession) {
  must(save("{}"));
  // The first save had no token and must leave no key file, since create_directories would throw
  // over one.
  fs::create_directories(key);
  EXPECT_THAT(error_of(save(signed_in)), StartsWith("Failed to serialize session: "));
  EXPECT_EQ(must(load()), empty_session);
}

TEST_F(Session, AFolderInTheFilesPlaceFailsEveryCommand) {
  fs::create_directories(file);
  EXPECT_THAT(error_of(load()), StartsWith("Failed to read session file: "));
  EXPECT_THAT(error_of(save(signed_in)), StartsWith("Failed to write session file: "));
  EXPECT_THAT(error_of(clear()), StartsWith("Failed to remove session file: "));
}

}  // namespace
}  // namespace kivo::test
