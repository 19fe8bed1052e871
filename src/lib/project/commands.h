#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "document/document.h"
#include "platform/result.h"

// A project file is the page's own text: these commands never parse or reformat it.

namespace kivo {

KivoProject project_new_default();
Result<std::string> project_open(std::string_view path);
Result<void> project_save_as(std::string_view path, std::string_view project_json);
Result<std::string> project_suggest_default_path(std::string_view project_name);
Result<std::string> project_suggest_managed_path(std::string_view project_name,
                                                 std::string_view project_id);

/// Refuses a project that takes more bytes than a project may: far beyond what editing comes to,
/// and small enough that opening it, which costs some twenty times its size in the program and as
/// much in its page, cannot exhaust a machine.
Result<void> check_project_size(std::uintmax_t bytes);

/// The text as one file name that is valid on every system; never empty.
std::string sanitize_file_name(std::string_view text);

}  // namespace kivo
