#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/descriptor.h"

// How this program reads what FFmpeg's tools say: their output cut into lines, and their progress
// in those lines.

namespace kivo {

/// Cuts output that arrives in pieces of any size into lines. A line ends at a line feed, which
/// takes one carriage return before it along. A carriage return anywhere else stays in the line:
/// ffmpeg ends its status line with one alone, so that the next line runs on after it.
class LineSplitter {
 public:
  void add(std::string_view bytes) { pending_ += bytes; }
  /// The next whole line, without its end.
  std::optional<std::string> next();
  /// Once the output has ended: its last line if that had no line feed.
  std::optional<std::string> rest();

 private:
  std::string pending_;
};

/// The lines of a whole output, the last one also without a line feed.
std::vector<std::string> split_lines(std::string_view text);

/// Reads a tool's output line by line as it arrives.
class ToolOutputLines {
 public:
  /// `quiet`: how long the tool may say nothing before the reading gives up on it. `transcript`,
  /// if given, gets every byte read.
  explicit ToolOutputLines(const Descriptor& source,
                           std::optional<std::chrono::milliseconds> quiet = std::nullopt,
                           std::string* transcript = nullptr)
      : source_(source), quiet_(quiet), transcript_(transcript) {}

  /// None at the end of the output, which a failed read counts as, or once the tool has fallen
  /// silent.
  std::optional<std::string> next();
  bool fell_silent() const { return fell_silent_; }

 private:
  const Descriptor& source_;
  std::optional<std::chrono::milliseconds> quiet_;
  std::string* transcript_;
  LineSplitter lines_;
  bool ended_ = false;
  bool fell_silent_ = false;
};

/// What follows "time=" in a line of ffmpeg's output, up to the next blank.
std::optional<std::string_view> find_time_text(std::string_view line);

/// The seconds of a text such as "00:01:05.5".
std::optional<double> parse_ffmpeg_time(std::string_view text);

/// The count of the video frames that ffmpeg has handed to the encoder, from its status line or the
/// line "frame=N" of its progress report. The status line mostly ends in a carriage return alone,
/// and then the report's first line follows it on the same line.
std::optional<std::int64_t> find_frame_count(std::string_view line);

/// Whether a line belongs to the report of "-progress": "key=value", without a blank.
bool is_progress_report_line(std::string_view line);

/// How far ffmpeg has come, as one line of its output tells.
struct ToolProgress {
  /// As printed: "00:00:04.00" in the status line, "00:00:04.000000" as "out_time=" of the report.
  std::string time_text;
  /// Of the output stream that is furthest.
  double seconds = 0;
  /// The video frames handed to the encoder so far, once ffmpeg has said.
  std::optional<std::int64_t> frames;
};

/// Follows ffmpeg's progress through the lines of its error output, where its status line says
/// "time=" and "frame=", and the report of "-progress pipe:2" says "out_time=" and "frame=".
class ToolProgressReader {
 public:
  /// The progress of a line with a time that reads as one.
  std::optional<ToolProgress> read(std::string_view line);

 private:
  std::optional<std::int64_t> frames_;
};

/// Why ffmpeg failed, from the lines of its log, which carry no level marks.
class FailureReason {
 public:
  void note(std::string_view line);

  /// Its last line that tells of a failure, or rather the last one that names the cause after a
  /// colon, as "Error closing file out.mp4: No space left on device" does: ffmpeg follows the
  /// cause with lines that only say what it could not finish, such as "Invalid argument".
  const std::string& text() const { return with_cause_.empty() ? last_ : with_cause_; }

 private:
  std::string last_;
  std::string with_cause_;
};

/// A reason cut short where it quotes a whole filter graph.
std::string shortened_reason(std::string_view reason);

/// The line of a failed tool's whole error output that names the cause, shortened; its last line
/// when none tells of a failure. Never its banner or build configuration, which come first.
std::string failure_reason(std::string_view error_output);

}  // namespace kivo
