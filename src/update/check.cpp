#include "update/check.h"

#include "config/app.h"
#include "config/services.h"
#include "utils/http.h"

namespace kivo {
namespace {

constexpr std::chrono::seconds time_limit{20};

constexpr http::ErrorLeadIns lead_ins{
    .send = "Update check request failed",
    .read = "Failed to read update response",
    .status = "Update API returned HTTP",
    .parse = "Failed to parse update response",
};

/// None when the key is absent or holds a value of another type.
template <class T>
std::optional<T> member(const json::Value& reply, std::string_view key) {
  const T* value = reply[key].get<T>();
  return value != nullptr ? std::optional(*value) : std::nullopt;
}

}  // namespace

Result<UpdateCheckResult> update_check() {
  const std::string query = http::encode_form(
      {{"software", config::product_soft_number}, {"version", config::app_version}});
  const std::string url = config::update_api_base_url() + "/api/v1/updates/check/?" + query;
  const auto reply = http::fetch_json({.url = url, .time_limit = time_limit}, lead_ins);
  if (!reply) return fail(reply.error());
  return UpdateCheckResult{
      .current_version = std::string(config::app_version),
      .has_update = member<bool>(*reply, "has_update").value_or(false),
      .version = member<std::string>(*reply, "version"),
      .update_log = member<std::string>(*reply, "update_log"),
      .download_url = member<std::string>(*reply, "download_url"),
      .package_hash = member<std::string>(*reply, "package_hash"),
      .package_size = member<std::uint64_t>(*reply, "package_size"),
      .is_mandatory = member<bool>(*reply, "is_mandatory"),
      .release_date = member<std::string>(*reply, "release_date"),
  };
}

}  // namespace kivo
