/*
 * Names derived files by a hash of the source's path and one of its size and modification time, so
 * an edited source misses its old files, while the unchanged path half still finds them for
 * deletion.
 */
#include "lib/media/source_version.h"

#include <cstdint>

#include <fmt/format.h>

namespace kivo {
namespace {

std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = 14695981039346656037ULL) {
  for (const char byte : bytes) {
    // Without the cast, a byte above 127 would be sign-extended where char is signed and alter the
    // upper bits.
    hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
  }
  return hash;
}

}  // namespace

std::string VersionedName::file_name(std::string_view extension) const {
  return fmt::format("{}-{}{}", source_part, version_part, extension);
}

Result<VersionedName> versioned_name(const fs::path& source) {
  std::error_code error;
  const auto size = fs::file_size(source, error);
  if (error) return fail("Failed to read the source: {}", error.message());
  const auto modified = fs::last_write_time(source, error);
  if (error) return fail("Failed to read the source: {}", error.message());
  const auto ticks = modified.time_since_epoch().count();
  // The colon keeps size 12, ticks 3 apart from size 1, ticks 23.
  return VersionedName{fmt::format("{:016x}", fnv1a(source.string())),
                       fmt::format("{:016x}", fnv1a(fmt::format("{}:{}", size, ticks)))};
}

void remove_other_versions(const fs::path& folder, const VersionedName& name,
                           const fs::path& keep) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string file = entry.path().filename().string();
    // Paths compare as spelled, so `keep` must be built from the same `folder`.
    if (file.starts_with(name.source_part + "-") && entry.path() != keep) {
      std::ignore = remove_file(entry.path());
    }
  }
}

}  // namespace kivo
