/*
 * Answers HTTP on a loopback port from one background thread, which takes connections one at a
 * time: it reads a request, records it, asks the handler and sends the reply's bytes as they are.
 * A connection carries a single exchange and is then closed, unless the reply stalls. The port is
 * known before the constructor returns. The recorded requests are shared with the test's thread
 * under mutex_.
 */
#include "support/http_server.h"

#include <sstream>
#include <stdexcept>

#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/system_error.h"
#include "utils/text.h"

namespace kivo::test {
namespace {

HttpRequest read_request(const Descriptor& connection) {
  constexpr std::string_view end_of_head = "\r\n\r\n";
  std::string bytes;
  const auto read_more = [&] { return connection.read_some(bytes).value_or(false); };
  while (bytes.find(end_of_head) == std::string::npos) {
    // A client that leaves before the blank line yields an empty request, which is still recorded
    // and answered.
    if (!read_more()) return {};
  }
  const std::size_t head_size = bytes.find(end_of_head);

  HttpRequest request;
  std::istringstream head(replace_all(bytes.substr(0, head_size), "\r", ""));
  std::getline(head, request.line);
  for (std::string line; std::getline(head, line);) {
    const std::size_t colon = line.find(':');
    request.headers[to_ascii_lower(line.substr(0, colon))] = trim(line.substr(colon + 1));
  }

  bytes.erase(0, head_size + end_of_head.size());
  const auto length = request.headers.find("content-length");
  // Part of the body may have arrived with the head: with a length of 5 and 2 bytes here, reading
  // goes on for the other 3. Without a length nothing more is read.
  while (length != request.headers.end() && bytes.size() < std::stoul(length->second)) {
    if (!read_more()) break;
  }
  request.body = bytes;
  return request;
}

}  // namespace

HttpReply http_reply(int status, std::string_view body, std::string_view headers) {
  return {fmt::format("HTTP/1.1 {} Status\r\n{}Content-Length: {}\r\n\r\n{}", status, headers,
                      body.size(), body)};
}

HttpReply http_redirect(int status, std::string_view target) {
  return http_reply(status, "moved", fmt::format("Location: {}\r\n", target));
}

HttpServer::HttpServer(Handler handler)
    : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  socklen_t size = sizeof address;
  // The port was left at 0, so bind picks a free one and getsockname writes it back into
  // `address`.
  if (::bind(listener_.number(), generic, size) != 0 || ::listen(listener_.number(), 16) != 0 ||
      ::getsockname(listener_.number(), generic, &size) != 0) {
    throw std::runtime_error(system_error_text());
  }
  port_ = std::to_string(ntohs(address.sin_port));
  thread_ = std::thread(&HttpServer::serve, this, std::move(handler));
}

HttpServer::~HttpServer() {
  ::shutdown(listener_.number(), SHUT_RDWR);
  // Shutting the listener down makes the waiting accept fail, which ends the loop in serve;
  // without it this join would wait forever.
  thread_.join();
}

std::vector<HttpRequest> HttpServer::requests() const {
  const std::scoped_lock lock(mutex_);
  return requests_;
}

void HttpServer::serve(const Handler& handler) {
  // Keeps stalled connections open until serve returns, since destroying a descriptor would end
  // the silence.
  std::vector<Descriptor> stalled;
  while (Descriptor connection{::accept4(listener_.number(), nullptr, nullptr, SOCK_CLOEXEC)}) {
    const HttpRequest request = read_request(connection);
    {
      const std::scoped_lock lock(mutex_);
      // Recorded before the reply is sent, so a test that has its answer also finds the request.
      // The lock is released before the handler runs, so a handler may call requests().
      requests_.push_back(request);
    }
    const HttpReply reply = handler(request);
    ::send(connection.number(), reply.bytes.data(), reply.bytes.size(), MSG_NOSIGNAL);
    if (reply.stalls) stalled.push_back(std::move(connection));
  }
}

}  // namespace kivo::test
