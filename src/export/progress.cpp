#include "export/progress.h"

#include <algorithm>
#include <array>

#include "utils/text.h"

namespace kivo {

std::optional<ExportProgress> ProgressTracker::read(std::string_view line) {
  if (line == no_more_frames_line) {
    has_all_frames_ = true;
    return ExportProgress{1, last_time_};
  }
  const auto reached = reader_.read(line);
  if (!reached) return std::nullopt;
  last_time_ = reached->time_text;
  const double share =
      has_all_frames_ ? 1
      : reached->frames && total_frames_ > 0
          ? static_cast<double>(*reached->frames) / static_cast<double>(total_frames_)
          : reached->seconds / total_seconds_;
  return ExportProgress{std::min(1.0, share), last_time_};
}

namespace {

/// The closing "Conversion failed!" and a line whose detail is empty tell nothing.
bool tells_failure(std::string_view line) {
  // Its failures say so in their own words, or in the system's, which end the line.
  constexpr auto words = std::to_array<std::string_view>({
      "error",   "fail",      "invalid",   "cannot",        "could not",    "unable",   "denied",
      "no such", "no space",  "not found", "not supported", "unsupported",  "does not", "too large",
      "too big", "read-only", "quota",     "matches no",    "out of range",
  });
  // The progress report's "key=value" lines, indented lines and the headings of the files only
  // describe, even where a file's name holds one of the words.
  const std::size_t first_word_end = line.find_first_of(" =");
  const bool describes = line.empty() || line.starts_with(' ') || line.starts_with('\t') ||
                         line.starts_with("Input #") || line.starts_with("Output #") ||
                         (first_word_end != std::string_view::npos && line[first_word_end] == '=');
  if (describes || line == "Conversion failed!" || trim(line).ends_with("--")) return false;
  const std::string lower = to_ascii_lower(line);
  return std::ranges::any_of(
      words, [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

}  // namespace

void FailureReason::note(std::string_view line) {
  if (!tells_failure(line)) return;
  last_ = line;
  if (line.find(": ") != std::string_view::npos) with_cause_ = line;
}

}  // namespace kivo
