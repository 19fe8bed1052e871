#pragma once

#include <string>

#include "platform/files.h"

namespace kivo {

/// The name of a file made from a source and kept for as long as the source stays as it was. Its
/// first half stands for the source's path, its second for the source's size and modification time.
struct VersionedName {
  std::string source_part;
  std::string version_part;

  /// "<source part>-<version part><extension>".
  std::string file_name(std::string_view extension) const;
};

Result<VersionedName> versioned_name(const fs::path& source);

/// Deletes what the folder holds for the source's other versions, which are of no more use.
void remove_other_versions(const fs::path& folder, const VersionedName& name, const fs::path& keep);

}  // namespace kivo
