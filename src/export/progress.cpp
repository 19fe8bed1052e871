#include "export/progress.h"

#include <algorithm>
#include <array>

#include "utils/parse_number.h"
#include "utils/text.h"

namespace kivo {

std::optional<std::string_view> find_time_text(std::string_view line) {
  constexpr std::string_view marker = "time=";
  const std::size_t found = line.find(marker);
  if (found == std::string_view::npos) return std::nullopt;
  line.remove_prefix(found + marker.size());
  return line.substr(0, line.find(' '));
}

std::optional<double> parse_ffmpeg_time(std::string_view text) {
  const auto pieces = split(text, ':');
  if (pieces.size() != 3) return std::nullopt;
  const auto hours = parse_number<double>(pieces[0]);
  const auto minutes = parse_number<double>(pieces[1]);
  const auto seconds = parse_number<double>(pieces[2]);
  if (!hours || !minutes || !seconds) return std::nullopt;
  return *hours * 3600 + *minutes * 60 + *seconds;
}

std::optional<ExportProgress> progress_at(std::string_view time_text, double total_seconds) {
  const auto seconds = parse_ffmpeg_time(time_text);
  // Until it has written a frame, ffmpeg may report its "no time" value as -577014:32:22.77.
  if (!seconds || *seconds < 0) return std::nullopt;
  return ExportProgress{std::min(1.0, *seconds / total_seconds), std::string(time_text)};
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
