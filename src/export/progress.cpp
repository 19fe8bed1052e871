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

std::optional<std::int64_t> find_frame_count(std::string_view line) {
  constexpr std::string_view marker = "frame=";
  if (const std::size_t last_return = line.rfind('\r'); last_return != std::string_view::npos) {
    line.remove_prefix(last_return + 1);
  }
  if (!line.starts_with(marker)) return std::nullopt;
  // The status line pads the count and goes on after it.
  line.remove_prefix(marker.size());
  line.remove_prefix(std::min(line.size(), line.find_first_not_of(' ')));
  const auto count = parse_number<std::int64_t>(line.substr(0, line.find(' ')));
  if (!count || *count < 0) return std::nullopt;
  return count;
}

std::optional<ExportProgress> ProgressTracker::read(std::string_view line) {
  if (line == no_more_frames_line) {
    has_all_frames_ = true;
    return ExportProgress{1, last_time_};
  }
  if (const auto count = find_frame_count(line)) frames_ = count;
  const auto time_text = find_time_text(line);
  const auto seconds = time_text ? parse_ffmpeg_time(*time_text) : std::nullopt;
  // Until it has written a frame, ffmpeg may report its "no time" value as -577014:32:22.77.
  if (!seconds || *seconds < 0) return std::nullopt;
  last_time_ = *time_text;
  const double share = has_all_frames_ ? 1
                       : frames_ && total_frames_ > 0
                           ? static_cast<double>(*frames_) / static_cast<double>(total_frames_)
                           : *seconds / total_seconds_;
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
