#include "update/check.h"

#include "config/app.h"
#include "config/services.h"
#include "utils/http.h"

namespace kivo {
namespace {

constexpr http::ErrorLeadIns lead_ins{
    .send = "Update check request failed",
    .read = "Failed to read update response",
    .status = "Update API returned HTTP",
    .parse = "Failed to parse update response",
};

}  // namespace

Result<UpdateCheckResult> update_check(http::ServiceTimeLimits& limits) {
  const std::string query = http::encode_form(
      {{"software", config::product_soft_number}, {"version", config::app_version}});
  const std::string url = config::update_api_base_url() + "/api/v1/updates/check/?" + query;
  const auto reply = http::fetch_json({.url = url, .time_limit = limits.update}, lead_ins);
  if (!reply) return fail(reply.error());
  // Read leniently: a key that is absent or of another type has no value.
  const json::Value& offer = *reply;
  return UpdateCheckResult{
      .current_version = std::string(config::app_version),
      .has_update = offer["has_update"].as<bool>().value_or(false),
      .version = offer["version"].as<std::string>(),
      .update_log = offer["update_log"].as<std::string>(),
      .download_url = offer["download_url"].as<std::string>(),
      .package_hash = offer["package_hash"].as<std::string>(),
      .package_size = offer["package_size"].as<std::uint64_t>(),
      .is_mandatory = offer["is_mandatory"].as<bool>(),
      .release_date = offer["release_date"].as<std::string>(),
  };
}

}  // namespace kivo
