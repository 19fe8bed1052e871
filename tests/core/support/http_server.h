#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/descriptor.h"
#include "support/sandbox.h"

namespace kivo::test {

struct HttpRequest {
  /// "POST /logout HTTP/1.1".
  std::string line;
  /// By lower-case name.
  std::map<std::string, std::string> headers;
  std::string body;
};

struct HttpReply {
  std::string bytes;
  /// Leaves the connection open and silent after `bytes`.
  bool stalls = false;
};

/// A whole reply. Each of the `headers` ends in CR LF.
HttpReply http_reply(int status, std::string_view body, std::string_view headers = "");

/// A reply that sends the client on to `target`.
HttpReply http_redirect(int status, std::string_view target);

/// A server on a free loopback port that records what it is sent.
class HttpServer {
 public:
  using Handler = std::function<HttpReply(const HttpRequest&)>;

  explicit HttpServer(Handler handler);
  explicit HttpServer(const HttpReply& reply)
      : HttpServer([reply](const HttpRequest&) { return reply; }) {}
  ~HttpServer();

  const std::string& port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + port_; }
  std::vector<HttpRequest> requests() const;

 private:
  void serve(const Handler& handler);

  Descriptor listener_;
  std::string port_;
  mutable std::mutex mutex_;
  std::vector<HttpRequest> requests_;
  std::thread thread_;
};

/// The account service, below "/account", and the update service, below "/update", while it lives.
class ServiceServer : public HttpServer {
 public:
  using HttpServer::HttpServer;

 private:
  ScopedEnv port_setting_{"KIVO_TEST_SERVICE_PORT", port()};
  ScopedEnv direct_{"no_proxy", "*"};
};

}  // namespace kivo::test
