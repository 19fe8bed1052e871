#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "json/record.h"
#include "platform/result.h"
#include "utils/http.h"

namespace kivo {

struct UpdateCheckResult {
  std::string current_version;
  bool has_update = false;
  std::optional<std::string> version;
  std::optional<std::string> update_log;
  std::optional<std::string> download_url;
  std::optional<std::string> package_hash;
  std::optional<std::uint64_t> package_size;
  std::optional<bool> is_mandatory;
  std::optional<std::string> release_date;

  static constexpr auto json_record() {
    using R = UpdateCheckResult;
    return json::record(
        "UpdateCheckResult", json::field("currentVersion", &R::current_version),
        json::field("hasUpdate", &R::has_update), json::field("version", &R::version),
        json::field("updateLog", &R::update_log), json::field("downloadUrl", &R::download_url),
        json::field("packageHash", &R::package_hash), json::field("packageSize", &R::package_size),
        json::field("isMandatory", &R::is_mandatory), json::field("releaseDate", &R::release_date));
  }
};

/// Asks the update service. It alone decides whether there is an update: no versions are compared.
Result<UpdateCheckResult> update_check(http::ServiceTimeLimits& limits);

}  // namespace kivo
