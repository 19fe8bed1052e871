/*
 * Sends update commands through RecordingApp and compares the JSON or error text that comes back.
 * A ServiceServer plays the update service and announces its port in the environment, so it has to
 * exist before the command runs and until it has answered. The install tests need no server: they
 * look for the updater in real folders, or give an address that is refused.
 */
#include <gmock/gmock.h>

#include "support/http_server.h"
#include "support/recording_app.h"
#include "support/results.h"
#include "update/install.h"

namespace kivo::test {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::StartsWith;

Result<std::string> check_answered(const HttpReply& reply) {
  const ServiceServer server(reply);
  return RecordingApp().invoke("update_check");
}

TEST(UpdateCheck, ReportsTheOfferAsTheServerWroteIt) {
  // The size is the largest unsigned 64-bit number, which a double would round up by one, so it
  // shows that the value stays an integer throughout. The spaces around the version must survive
  // as well.
  const ServiceServer server(http_reply(200, R"({
    "release_date": "soon", "is_mandatory": false, "package_size": 18446744073709551615,
    "package_hash": "", "download_url": "https://files.example/a b", "update_log": "a\nb",
    "version": " 1.0.0 ", "has_update": true, "other": 1})"));
  EXPECT_EQ(must(RecordingApp().invoke("update_check")),
            R"({"currentVersion":"1.0.0","hasUpdate":true,"version":" 1.0.0 ","updateLog":"a\nb",)"
            R"("downloadUrl":"https://files.example/a b","packageHash":"",)"
            R"("packageSize":18446744073709551615,"isMandatory":false,"releaseDate":"soon"})");
  EXPECT_EQ(server.requests().at(0).line,
            "GET /update/api/v1/updates/check/?software=10047&version=1.0.0 HTTP/1.1");
}

TEST(UpdateCheck, ValuesOfAnotherTypeOrPlaceCountAsAbsent) {
  // An offer nested under "data" is in the wrong place. Of the sizes, -0 and 2.0 do not count as
  // whole numbers here, and the last is one more than 64 bits hold. A missing "has_update" reads
  // as false, the others as null.
  for (const char* body :
       {"{}", "[true]", "null", R"({"code":1,"data":{"has_update":true}})",
        R"({"has_update":"true","version":2,"is_mandatory":1,"package_size":"100"})",
        R"({"package_size":-0})", R"({"package_size":2.0})",
        R"({"package_size":18446744073709551616})"}) {
    EXPECT_EQ(must(check_answered(http_reply(200, body))),
              R"({"currentVersion":"1.0.0","hasUpdate":false,"version":null,"updateLog":null,)"
              R"("downloadUrl":null,"packageHash":null,"packageSize":null,"isMandatory":null,)"
              R"("releaseDate":null})")
        << body;
  }
}

TEST(UpdateCheck, NamesTheStepThatFailed) {
  // An empty reply closes the connection before any status line, so the request itself fails.
  EXPECT_THAT(error_of(check_answered({""})), StartsWith("Update check request failed: "));
  // Nine bytes are promised and one is sent, so the failure comes while reading the body.
  EXPECT_THAT(error_of(check_answered({"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n{"})),
              StartsWith("Failed to read update response: "));
  EXPECT_EQ(error_of(check_answered(http_reply(500, R"({"has_update":true})"))),
            R"(Update API returned HTTP 500: {"has_update":true})");
  // 2 << 20 is 2097152 spaces, twice the limit.
  EXPECT_EQ(error_of(check_answered(http_reply(200, std::string(2 << 20, ' ')))),
            "Failed to read update response: the answer is larger than 1048576 bytes");
  EXPECT_THAT(error_of(check_answered(http_reply(200, "<html>"))),
              AllOf(StartsWith("Failed to parse update response: "), EndsWith("; body=<html>")));
}

TEST(UpdateInstall, PrefersTheUpdaterBesideTheProgramThenInResourcesThenAbove) {
  const TempDir root;
  const fs::path program_dir = root / "app";
  fs::create_directories(program_dir / "updater");
  // "app/updater" exists but is a folder, so this also shows that a folder is not taken for the
  // updater.
  EXPECT_EQ(error_of(find_updater(program_dir)), "updater.exe was not found beside the app");

  // Goes from the least preferred place to the most. Earlier scripts stay, so each new one has to
  // win over them.
  for (const char* place : {"updater", "app/resources/updater", "app/updater"}) {
    // Clears the folder standing at "app/updater" before the last script is written there; for the
    // other places there is nothing to remove.
    fs::remove(root / place);
    const std::string updater = root.write_script(place, "");
    EXPECT_EQ(must(find_updater(program_dir)), updater);
  }
}

TEST(UpdateInstall, ABlankAddressIsRefusedAndTheProgramGoesOn) {
  RecordingApp app;
  // U+3000, the ideographic space, counts as blank just as tabs and newlines do.
  EXPECT_EQ(error_of(app.invoke("update_start_install", R"({"downloadUrl":" \t\n\u3000"})")),
            "download_url is required");
  EXPECT_EQ(app.exit_code(), std::nullopt);
}

}  // namespace
}  // namespace kivo::test
