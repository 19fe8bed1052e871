/*
 * Drives HTTP requests against local servers that record what they receive and answer with
 * scripted replies. Most tests call fetch_json and compare the error text or the recorded
 * requests, covering redirects, the token's reach and proxy variables. The last one goes through
 * app commands instead, to see that a silent service is dropped after its configured limit.
 */
#include "utils/http.h"

#include <future>

#include <gmock/gmock.h>

#include "support/http_server.h"
#include "support/recording_app.h"
#include "support/results.h"

namespace kivo::test {
namespace {

using namespace std::chrono_literals;
using testing::StartsWith;

Result<json::Value> post(const std::string& url) {
  // The form makes this a POST. The short labels come back as the lead-in of an error, so "send: "
  // in an expectation tells which step failed.
  return http::fetch_json({.url = url, .form = "a=1", .token = "t0ken", .time_limit = 60s},
                          {.send = "send", .read = "read", .status = "status", .parse = "parse"});
}

TEST(Http, TheTokenFollowsARedirectOnlyWithinItsOrigin) {
  const ServiceServer server([&](const HttpRequest& request) {
    // A 307 repeats the POST with its form, while the 302 that follows turns it into a GET. The
    // token header has to survive both hops.
    if (request.line.starts_with("POST /first ")) return http_redirect(307, "/second");
    if (request.line.starts_with("POST /second ")) return http_redirect(302, "/third");
    return http_reply(200, "{}");
  });
  must(post(server.url() + "/first"));

  const auto requests = server.requests();
  // Stops the test here on a wrong count, since the indexing below needs all three requests.
  ASSERT_EQ(requests.size(), 3U);
  EXPECT_EQ(requests[1].body, "a=1");
  EXPECT_EQ(requests[2].line, "GET /third HTTP/1.1");
  EXPECT_EQ(requests[2].headers.at("token"), "t0ken");
}

TEST(Http, ARedirectToAnotherOriginFailsARequestThatCarriesTheToken) {
  const HttpServer elsewhere(http_reply(200, "{}"));
  const ServiceServer server([&](const HttpRequest& request) {
    const std::string& host = request.headers.at("host");
    // Another name on the same port is another origin too.
    if (request.line.starts_with("POST /name ")) {
      return http_redirect(307, "http://localhost" + host.substr(host.find(':')) + "/");
    }
    // A detour within the origin that drops the form does not make the next hop safe.
    if (request.line.starts_with("POST /detour ")) return http_redirect(303, "/302");
    // Skips the blank and the slash after the method, and stoi stops at the next blank: "POST /307
    // HTTP/1.1" gives 307. "GET /302", where the detour arrives, is read the same way.
    const int status = std::stoi(request.line.substr(request.line.find(' ') + 2));
    return http_redirect(status, elsewhere.url() + "/stolen");
  });
  // The secret can travel in the header or in the form. Each path is tried with only the header
  // marked as secret and then with only the form, and either one must be enough to refuse the hop.
  const auto send = [&](std::string_view path, std::optional<std::string_view> header,
                        bool form_holds_secret) {
    return http::fetch_json({.url = server.url() + std::string(path),
                             .form = "token=t0ken",
                             .token = header,
                             .form_holds_secret = form_holds_secret,
                             .time_limit = 60s},
                            {.send = "send", .read = "read", .status = "status", .parse = "parse"});
  };
  for (const std::string_view path : {"/307", "/308", "/302", "/name", "/detour"}) {
    EXPECT_EQ(error_of(send(path, "t0ken", false)),
              "send: redirect to another origin, where the token may not go")
        << path;
    EXPECT_EQ(error_of(send(path, std::nullopt, true)),
              "send: redirect to another origin, where the token may not go")
        << path;
  }
  // Has to come before the last request, which does reach this server.
  EXPECT_TRUE(elsewhere.requests().empty());

  // Without the token, the request goes wherever it is sent.
  must(send("/308", std::nullopt, false));
  // A 308 keeps the method and the body, so the form arrives unchanged.
  EXPECT_EQ(elsewhere.requests().at(0).body, "token=t0ken");
}

TEST(Http, RedirectsEndAfterTenAndNeverReachALocalFile) {
  const ServiceServer loop(http_redirect(307, "/again"));
  EXPECT_EQ(error_of(post(loop.url())), "send: too many redirects");
  // The first request and the ten redirects that were followed; the eleventh redirect is refused.
  EXPECT_EQ(loop.requests().size(), 11U);

  const TempDir folder;
  // The target exists and holds valid JSON, so following the redirect would end in success rather
  // than in an error from the send step.
  const HttpServer thief(http_redirect(302, "file://" + folder.write("private.json", "{}")));
  EXPECT_THAT(error_of(post(thief.url())), StartsWith("send: "));
}

TEST(Http, HonoursTheProxyVariablesInEitherCase) {
  // Settings of the machine running the tests would otherwise decide which server is reached.
  const ScopedEnv cleared[] = {{"http_proxy", {}}, {"no_proxy", {}}, {"NO_PROXY", {}}};
  for (const char* name : {"http_proxy", "HTTP_PROXY"}) {
    const HttpServer proxy(http_reply(200, "{}"));
    const HttpServer direct(http_reply(200, "{}"));
    const ScopedEnv setting(name, proxy.url());
    must(post("http://service.example/path"));
    // The full URL in the request line is the form used towards a proxy; a server addressed
    // directly gets only the path.
    EXPECT_EQ(proxy.requests().at(0).line, "POST http://service.example/path HTTP/1.1");

    // The proxy is still set here, so the request arrives at the direct server only because of
    // this exception.
    const ScopedEnv exception("NO_PROXY", "127.0.0.1");
    must(post(direct.url()));
    EXPECT_EQ(direct.requests().size(), 1U);
  }
}

TEST(Http, AStalledServiceIsGivenUpAfterItsTimeLimit) {
  const ServiceServer server([](const HttpRequest& request) {
    // Logout gets a head that promises nine bytes and then a single one, so it stalls while
    // reading the body. The other commands get nothing and stall before any reply, which is why
    // their lead-ins differ.
    const bool sends_head = request.line.starts_with("POST /account/logout");
    return HttpReply{sends_head ? "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n{" : "", true};
  });
  const http::ServiceTimeLimits limits{.account = 1s, .update = 1500ms};
  const auto expect_failure = [&](const char* command, const char* lead_in, auto limit) {
    return std::async(std::launch::async, [=] {
      const auto start = std::chrono::steady_clock::now();
      const auto answer = RecordingApp(limits).invoke(command, R"({"token":"t"})");
      const auto waited = std::chrono::steady_clock::now() - start;
      EXPECT_THAT(error_of(answer), StartsWith(lead_in));
      // The lower bound shows that the wait ran to the limit instead of failing at once. For the
      // update limit of 1.5 s, between 1.4 s and 6.5 s passes.
      EXPECT_GT(waited, limit - 100ms) << command;
      EXPECT_LT(waited, limit + 5s) << command;
    });
  };
  // Side by side, so that the test lasts only as long as the longest limit.
  const std::array calls{
      expect_failure("auth_check_login", "Request failed: ", limits.account),
      expect_failure("auth_logout", "Failed to read response body: ", limits.account),
      expect_failure("update_check", "Update check request failed: ", limits.update),
  };
  for (const auto& call : calls) call.wait();
}

}  // namespace
}  // namespace kivo::test
