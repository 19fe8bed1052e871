/*
 * Sends account commands through the app to local HTTP servers and checks both sides: the request
 * that arrives, and the JSON or error text the command returns. The tests start a server with one
 * canned reply and invoke a command while it is alive; some then look at the recorded requests.
 * The cases cover form encoding, the token header, redirects, size limits and the wording for the
 * step that failed.
 */
#include <gmock/gmock.h>

#include "support/http_server.h"
#include "support/recording_app.h"
#include "support/results.h"

namespace kivo::test {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::StartsWith;

Result<std::string> logout(std::string args = R"({"token":"t0ken"})") {
  return RecordingApp().invoke("auth_logout", std::move(args));
}

// The server is a local, so it is still up while logout runs and gone once the answer is returned.
Result<std::string> logout_answered(const HttpReply& reply) {
  const ServiceServer server(reply);
  return logout();
}

TEST(AccountApi, EachCommandPostsItsOwnFormAndNoOtherHeaders) {
  const struct {
    std::string command, args, path, body;
    std::optional<std::string> token;
  } cases[] = {
      {"auth_get_web_login_url", "{}", "/soft_desktop/get_web_login_url"},
      {"auth_poll_token", R"({"clientNonce":"a b&c=é~*-._"})", "/user/desktop_get_token",
       "client_type=desktop&client_nonce=a+b%26c%3D%C3%A9%7E*-._"},
      {"auth_check_login", R"({"token":"a+b"})", "/user/check_login", "token=a%2Bb"},
      {"auth_get_user_info", R"({"token":"a+b\tc"})", "/soft_desktop/get_user_info", "", "a+b\tc"},
      {"auth_logout", R"({"token":""})", "/logout", "", ""},
      {"feedback_get_url", R"({"softNumber":"10047"})", "/soft_desktop/get_feedback_url",
       "soft_number=10047"},
  };
  // The expected bodies pin the form encoding: a space becomes +, é its two UTF-8 bytes %C3%A9, ~
  // becomes %7E, and *-._ stay. A token of "" expects an empty header, whereas a missing token
  // expects no header.
  for (const auto& [command, args, path, body, token] : cases) {
    SCOPED_TRACE(command);
    const ServiceServer server(http_reply(200, "\n{ \"code\": 0, \"data\": [1.5] }\r\n"));
    EXPECT_EQ(must(RecordingApp().invoke(command, args)), R"({"code":0,"data":[1.5]})");

    // The whole map is compared, so one header too many fails the case.
    std::map<std::string, std::string> headers{
        {"host", "127.0.0.1:" + server.port()},
        {"accept", "*/*"},
        {"content-type", "application/x-www-form-urlencoded"},
        {"content-length", std::to_string(body.size())},
    };
    if (token) headers["token"] = *token;
    ASSERT_EQ(server.requests().size(), 1U);
    const HttpRequest request = server.requests()[0];
    EXPECT_EQ(request.line, "POST /account" + path + " HTTP/1.1");
    EXPECT_EQ(request.headers, headers);
    EXPECT_EQ(request.body, body);
  }
}

TEST(AccountApi, ATokenThatIsNoHeaderValueIsNeverSent) {
  const ServiceServer server(http_reply(200, "{}"));
  // JSON decoding turns these escapes into a real line break and a NUL, neither of which a header
  // value may hold.
  EXPECT_THAT(error_of(logout(R"({"token":"a\r\nx-forged: 1"})")), StartsWith("Request failed: "));
  EXPECT_THAT(error_of(logout(R"({"token":"a\u0000b"})")), StartsWith("Request failed: "));
  EXPECT_FALSE(logout(R"({"token":7})"));
  EXPECT_TRUE(server.requests().empty());
}

TEST(AccountApi, NoCommandTakesTheTokenOrTheNonceToAnotherOriginNorATokenFromThere) {
  const HttpServer elsewhere(http_reply(200, R"({"code":1,"data":{"token":"forged"}})"));
  const std::pair<const char*, const char*> secrets[] = {
      {"auth_check_login", R"({"token":"t0ken"})"},
      {"auth_get_user_info", R"({"token":"t0ken"})"},
      {"auth_logout", R"({"token":"t0ken"})"},
      {"auth_poll_token", R"({"clientNonce":"n0nce"})"},
  };
  // 307 and 308 repeat the method and body at the new place, 303 turns to a GET; the secret may
  // follow none of them.
  for (const int status : {307, 308, 303}) {
    const ServiceServer server(http_redirect(status, elsewhere.url() + "/"));
    for (const auto& [command, args] : secrets) {
      EXPECT_EQ(error_of(RecordingApp().invoke(command, args)),
                "Request failed: redirect to another origin, where the token may not go")
          << command << " " << status;
    }
    // This form holds no secret, so its redirect is followed: one request for each of the 3
    // statuses makes the 3 counted below.
    EXPECT_EQ(must(RecordingApp().invoke("feedback_get_url", R"({"softNumber":"1"})")),
              R"({"code":1,"data":{"token":"forged"}})");
  }
  // Only the feedback requests got there.
  EXPECT_EQ(elsewhere.requests().size(), 3U);
}

TEST(AccountApi, RefusesAnAnswerNoServiceSendsAndQuotesOnlyTheStartOfALongBody) {
  // Spaces around the value are still one JSON value.
  EXPECT_EQ(must(logout_answered(http_reply(200, std::string(1000 << 10, ' ') + "1"))), "1");
  // The limit is 1048576 bytes: the 1024001 above fit, while these 2097152 don't.
  EXPECT_EQ(error_of(logout_answered(http_reply(200, std::string(2 << 20, ' ')))),
            "Failed to read response body: the answer is larger than 1048576 bytes");

  const std::string page = "<html>" + std::string(10'000, 'x') + "</html>";
  EXPECT_EQ(error_of(logout_answered(http_reply(502, page))), "HTTP 502: " + page);
  std::string euros;
  while (euros.size() < 100'000) euros += "€";
  // 33334 signs of 3 bytes make 100002. The quote holds 5461 whole ones, 16383 bytes, as one byte
  // more would split a character.
  const std::string start = euros.substr(0, 16383) + "... (100002 bytes in all)";
  EXPECT_EQ(error_of(logout_answered(http_reply(500, euros))), "HTTP 500: " + start);
  EXPECT_THAT(error_of(logout_answered(http_reply(200, euros))),
              AllOf(StartsWith("Failed to parse response JSON: "), EndsWith("; body=" + start)));
}

TEST(AccountApi, PassesOnAnyJsonValueOfASuccessfulAnswer) {
  EXPECT_EQ(must(logout_answered(http_reply(299, "null"))), "null");
  // The byte E9 is é in Latin-1, but the declared charset is ignored and the invalid UTF-8 becomes
  // U+FFFD.
  EXPECT_EQ(must(logout_answered(
                http_reply(200, "[\"caf\xE9\"]", "Content-Type: text/html; charset=latin1\r\n"))),
            "[\"caf\uFFFD\"]");
}

TEST(AccountApi, NamesTheStepThatFailed) {
  const auto unparsed = [](const std::string& body) {
    return AllOf(StartsWith("Failed to parse response JSON: "), EndsWith("; body=" + body));
  };
  // A reply that breaks off before its headers are read is a failed request; one that promises 9
  // body bytes and sends 2 is a failed body, even with status 500. A 300 isn't followed despite
  // its Location.
  const std::pair<HttpReply, testing::Matcher<std::string>> cases[] = {
      {http_reply(404, "not found"), "HTTP 404: not found"},
      {http_reply(500, ""), "HTTP 500: "},
      {http_reply(302, "nowhere"), "HTTP 302: nowhere"},
      {http_reply(300, "choose", "Location: /other\r\n"), "HTTP 300: choose"},
      {http_reply(200, ""), unparsed("")},
      {http_reply(200, "{} x"), unparsed("{} x")},
      {http_reply(200, "\xFF{}"), unparsed("\uFFFD{}")},
      {{""}, StartsWith("Request failed: ")},
      {{"this is not HTTP\r\n\r\n"}, StartsWith("Request failed: ")},
      {{"HTTP/1.1 500 Oops\r\nContent-Length: 9\r\n\r\n{}"},
       StartsWith("Failed to read response body: ")},
  };
  for (const auto& [reply, expected] : cases) {
    EXPECT_THAT(error_of(logout_answered(reply)), expected) << reply.bytes;
  }
  // Nobody listens.
  EXPECT_THAT(error_of(logout()), StartsWith("Request failed: "));
}

}  // namespace
}  // namespace kivo::test
