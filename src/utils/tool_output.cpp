#include "utils/tool_output.h"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>

#include "utils/parse_number.h"
#include "utils/text.h"

namespace kivo {

std::optional<std::string> LineSplitter::next() {
  const std::size_t end = pending_.find('\n');
  if (end == std::string::npos) return std::nullopt;
  std::string line = pending_.substr(0, end);
  pending_.erase(0, end + 1);
  if (line.ends_with('\r')) line.pop_back();
  return line;
}

std::optional<std::string> LineSplitter::rest() {
  if (const auto line = next()) return line;
  if (pending_.empty()) return std::nullopt;
  return std::exchange(pending_, {});
}

std::vector<std::string> split_lines(std::string_view text) {
  LineSplitter splitter;
  splitter.add(text);
  std::vector<std::string> lines;
  while (auto line = splitter.rest()) lines.push_back(std::move(*line));
  return lines;
}

std::optional<std::string> ToolOutputLines::next() {
  for (;;) {
    if (auto line = ended_ ? lines_.rest() : lines_.next()) return line;
    if (ended_ || fell_silent_) return std::nullopt;
    if (quiet_ && !source_.wait_readable(*quiet_)) {
      fell_silent_ = true;
      return std::nullopt;
    }
    std::string read;
    ended_ = !source_.read_some(read).value_or(false);
    if (transcript_ != nullptr) *transcript_ += read;
    lines_.add(read);
  }
}

std::optional<std::string_view> find_time_text(std::string_view line) {
  constexpr std::string_view marker = "time=";
  // The status line's "time=" stands alone, and the report has it as "out_time=". A line that
  // quotes the filter graph may hold a "start_time=" of its own.
  const auto stands_alone = [&](std::size_t at) {
    return at == 0 || line[at - 1] == ' ' || line[at - 1] == '\r' ||
           (line.substr(0, at) == "out_" && is_progress_report_line(line));
  };
  for (std::size_t found = line.find(marker); found != std::string_view::npos;
       found = line.find(marker, found + 1)) {
    if (!stands_alone(found)) continue;
    line.remove_prefix(found + marker.size());
    return line.substr(0, line.find(' '));
  }
  return std::nullopt;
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

bool is_progress_report_line(std::string_view line) {
  const auto equals = line.find('=');
  return equals != std::string_view::npos && equals > 0 &&
         line.substr(0, equals).find_first_not_of("abcdefghijklmnopqrstuvwxyz_0123456789") ==
             std::string_view::npos &&
         line.find(' ') == std::string_view::npos;
}

std::optional<ToolProgress> ToolProgressReader::read(std::string_view line) {
  if (const auto count = find_frame_count(line)) frames_ = count;
  const auto time_text = find_time_text(line);
  const auto seconds = time_text ? parse_ffmpeg_time(*time_text) : std::nullopt;
  // Until it has written a frame, ffmpeg may report its "no time" value as -577014:32:22.77.
  if (!seconds || *seconds < 0) return std::nullopt;
  return ToolProgress{std::string(*time_text), *seconds, frames_};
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

std::string shortened_reason(std::string_view reason) {
  // Some of ffmpeg's lines repeat the whole filter graph.
  constexpr std::size_t longest_reason = 300;
  const std::string_view shown = cut_at_character(reason, longest_reason);
  return fmt::format("{}{}", shown, shown.size() < reason.size() ? "…" : "");
}

std::string failure_reason(std::string_view error_output) {
  FailureReason reason;
  std::string_view last;
  const std::vector<std::string> lines = split_lines(error_output);
  for (const std::string& line : lines) {
    reason.note(line);
    if (!trim(line).empty()) last = line;
  }
  return shortened_reason(reason.text().empty() ? trim(last) : reason.text());
}

}  // namespace kivo
