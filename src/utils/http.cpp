#include "utils/http.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include <curl/curl.h>

#include "platform/owned.h"
#include "utils/text.h"

namespace kivo::http {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int max_redirects = 10;

/// The services answer with a few kilobytes at most. A larger answer is refused as it arrives.
constexpr std::size_t max_answer_bytes = std::size_t{1} << 20U;
/// What an error text quotes of a body: an error page of a server or a proxy stays whole.
constexpr std::size_t max_quoted_bytes = std::size_t{16} << 10U;

struct Response {
  bool head_complete = false;
  bool too_large = false;
  long status = 0;
  std::string body;
  /// The absolute address that a redirect names.
  std::optional<std::string> location;
};

/// Scheme, host and port; empty for an address that does not parse.
std::string origin_of(const std::string& url) {
  const Owned<CURLU> parsed(curl_url(), curl_url_cleanup);
  if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
  std::string origin;
  for (const CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
    char* text = nullptr;
    if (curl_url_get(parsed.get(), part, &text, CURLU_DEFAULT_PORT) != CURLUE_OK) return {};
    origin.append(text).append(":");
    curl_free(text);
  }
  return to_ascii_lower(origin);
}

bool uses_tls(const std::string& url) {
  return origin_of(url).starts_with("https:");
}

/// A line break would end the header and let the rest of the text pose as further ones.
bool is_header_value(std::string_view text) {
  return std::ranges::none_of(text,
                              [](unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; });
}

Owned<curl_slist> make_headers(const Request& request) {
  curl_slist* headers = curl_slist_append(nullptr, "accept: */*");
  if (request.form) {
    headers = curl_slist_append(headers, "content-type: application/x-www-form-urlencoded");
  }
  if (request.token) {
    // libcurl drops a header with nothing after its colon; a semicolon asks for an empty one.
    const bool blank = request.token->find_first_not_of(" \t") == std::string_view::npos;
    const std::string line = blank ? "token;" : fmt::format("token: {}", *request.token);
    headers = curl_slist_append(headers, line.c_str());
  }
  return {headers, curl_slist_free_all};
}

std::size_t on_header_line(char* bytes, std::size_t, std::size_t count, void* response) {
  // Cleared again by a further line: an interim answer has a head of its own.
  static_cast<Response*>(response)->head_complete = trim({bytes, count}).empty();
  return count;
}

std::size_t on_body_bytes(char* bytes, std::size_t, std::size_t count, void* data) {
  auto* response = static_cast<Response*>(data);
  // Taking less than was given ends the transfer.
  response->too_large = response->body.size() + count > max_answer_bytes;
  if (response->too_large) return 0;
  response->body.append(bytes, count);
  return count;
}

std::string quoted(const std::string& body) {
  if (body.size() <= max_quoted_bytes) return body;
  return fmt::format("{}... ({} bytes in all)", cut_at_character(body, max_quoted_bytes),
                     body.size());
}

void configure_connection(CURL* client, const std::string& url, Clock::time_point deadline) {
  const auto time_left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  curl_easy_setopt(client, CURLOPT_URL, url.c_str());
  curl_easy_setopt(client, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(client, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(client, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2);
  // Zero would mean no limit at all.
  curl_easy_setopt(client, CURLOPT_TIMEOUT_MS, std::max<long>(time_left.count(), 1));
  curl_easy_setopt(client, CURLOPT_NOSIGNAL, 1L);
  // Without this, a name look-up that hangs is waited for beyond the time limit.
  curl_easy_setopt(client, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(client, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  // The one proxy variable that libcurl does not read by itself.
  const char* proxy = std::getenv("HTTP_PROXY");
  if (proxy != nullptr && std::getenv("http_proxy") == nullptr && !uses_tls(url)) {
    curl_easy_setopt(client, CURLOPT_PROXY, proxy);
  }
}

/// One request and its answer, whatever the status.
Result<Response> exchange(const Request& request, Clock::time_point deadline,
                          const ErrorLeadIns& lead_ins) {
  Response response;
  std::array<char, CURL_ERROR_SIZE> detail{};
  const auto headers = make_headers(request);
  static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
  const Owned<CURL> client(started == CURLE_OK ? curl_easy_init() : nullptr, curl_easy_cleanup);
  if (!client || !headers) {
    return fail("Failed to create HTTP client: {}", curl_easy_strerror(CURLE_FAILED_INIT));
  }

  configure_connection(client.get(), request.url, deadline);
  curl_easy_setopt(client.get(), CURLOPT_HTTPHEADER, headers.get());
  if (request.form) curl_easy_setopt(client.get(), CURLOPT_POSTFIELDS, request.form->c_str());
  curl_easy_setopt(client.get(), CURLOPT_ERRORBUFFER, detail.data());
  curl_easy_setopt(client.get(), CURLOPT_HEADERFUNCTION, on_header_line);
  curl_easy_setopt(client.get(), CURLOPT_HEADERDATA, &response);
  curl_easy_setopt(client.get(), CURLOPT_WRITEFUNCTION, on_body_bytes);
  curl_easy_setopt(client.get(), CURLOPT_WRITEDATA, &response);

  if (const CURLcode code = curl_easy_perform(client.get()); code != CURLE_OK) {
    if (response.too_large) {
      return fail("{}: the answer is larger than {} bytes", lead_ins.read, max_answer_bytes);
    }
    return fail("{}: {}", response.head_complete ? lead_ins.read : lead_ins.send,
                detail[0] != '\0' ? detail.data() : curl_easy_strerror(code));
  }
  curl_easy_getinfo(client.get(), CURLINFO_RESPONSE_CODE, &response.status);
  const char* location = nullptr;
  curl_easy_getinfo(client.get(), CURLINFO_REDIRECT_URL, &location);
  if (location != nullptr) response.location = location;
  return response;
}

/// Done by hand because libcurl would take the token along to any host.
Result<Response> follow_redirects(Request request, const ErrorLeadIns& lead_ins) {
  const auto deadline = Clock::now() + request.time_limit;
  // A secret's answer may be one too (a nonce redeems a token), and only the service may give it.
  const bool keeps_to_origin = request.token || request.form_holds_secret;
  const std::string origin = origin_of(request.url);
  for (int followed = 0; followed <= max_redirects; ++followed) {
    auto response = exchange(request, deadline, lead_ins);
    if (!response) return response;
    const bool repeats_request = response->status == 307 || response->status == 308;
    const bool turns_to_get = response->status >= 301 && response->status <= 303;
    if (!response->location || !(repeats_request || turns_to_get)) return response;

    const std::string& target = *response->location;
    if (uses_tls(request.url) && !uses_tls(target)) {
      return fail("{}: redirect to an address that is not https", lead_ins.send);
    }
    if (keeps_to_origin && origin_of(target) != origin) {
      return fail("{}: redirect to another origin, where the token may not go", lead_ins.send);
    }
    if (turns_to_get) request.form.reset();
    request.url = target;
  }
  return fail("{}: too many redirects", lead_ins.send);
}

std::string encode_form_text(std::string_view text) {
  std::string encoded;
  for (const char c : text) {
    const bool alphanumeric =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (alphanumeric || c == '*' || c == '-' || c == '.' || c == '_') {
      encoded += c;
    } else {
      encoded += c == ' ' ? "+" : fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
  }
  return encoded;
}

}  // namespace

std::string encode_form(const Form& form) {
  std::string encoded;
  for (const auto& [key, value] : form) {
    if (!encoded.empty()) encoded += '&';
    encoded += encode_form_text(key) + '=' + encode_form_text(value);
  }
  return encoded;
}

Result<json::Value> fetch_json(Request request, const ErrorLeadIns& lead_ins) {
  if (request.token && !is_header_value(*request.token)) {
    return fail("{}: the token is not a valid header value", lead_ins.send);
  }
  const auto response = follow_redirects(std::move(request), lead_ins);
  if (!response) return fail(response.error());
  const std::string body = to_valid_utf8(response->body);
  if (response->status < 200 || response->status > 299) {
    return fail("{} {}: {}", lead_ins.status, response->status, quoted(body));
  }
  auto value = json::parse(body);
  if (!value) return fail("{}: {}; body={}", lead_ins.parse, value.error(), quoted(body));
  return value;
}

}  // namespace kivo::http
