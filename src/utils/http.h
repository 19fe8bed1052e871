#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/value.h"

namespace kivo::http {

using Form = std::vector<std::pair<std::string_view, std::string_view>>;

/// How long a call to each of the maker's services may take in all, redirects included. The
/// program runs with these; a caller that cannot wait so long gives its own.
struct ServiceTimeLimits {
  std::chrono::milliseconds account = std::chrono::seconds(15);
  std::chrono::milliseconds update = std::chrono::seconds(20);
};

/// application/x-www-form-urlencoded, for a body or a query.
std::string encode_form(const Form& form);

struct Request {
  std::string url;
  /// An encoded form to POST. Without one the request is a GET.
  std::optional<std::string> form;
  /// The `token` header.
  std::optional<std::string_view> token;
  /// Whether the form holds a secret: the token, or a nonce that redeems one. Such a request, like
  /// one with the `token` header, stays within the origin of its address, and so does its answer.
  bool form_holds_secret = false;
  /// For the whole exchange, redirects included.
  std::chrono::milliseconds time_limit;
};

/// How a service's error texts begin, by the step that failed.
struct ErrorLeadIns {
  std::string_view send;
  std::string_view read;
  std::string_view status;
  std::string_view parse;
};

/// Makes the request with a client of its own and gives the JSON value of a 2xx answer. A request
/// that carries a secret fails rather than follow a redirect to another scheme, host or port, also
/// one that would drop its form.
Result<json::Value> fetch_json(Request request, const ErrorLeadIns& lead_ins);

}  // namespace kivo::http
