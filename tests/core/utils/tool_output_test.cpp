/*
 * Covers the way from a tool's raw output to progress figures. Bytes are cut into lines, first
 * from prepared chunks and then from the stderr of a running child process, with a limit on how
 * long the tool may stay silent. Separate tests feed single lines to the progress reader, which
 * remembers the frame count between calls, and to the check that recognises progress report lines.
 */
#include "utils/tool_output.h"

#include <gmock/gmock.h>

#include "platform/process.h"
#include "support/results.h"

namespace kivo::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(ToolOutput, IsCutIntoLinesWhereverTheReadsEnd) {
  struct Case {
    std::vector<std::string> reads;
    std::vector<std::string> lines;
  };
  // Only a newline ends a line, and one carriage return directly before it is dropped: "\r\r\n"
  // leaves "\r". When a read ends in a carriage return, the splitter cannot decide until the next
  // byte comes, as in "crlf\r" followed by "\nnext\n".
  const Case cases[] = {
      {{"one\ntwo\n"}, {"one", "two"}},
      {{"on", "e\nt", "wo\n"}, {"one", "two"}},
      {{"crlf\r\n", "\n"}, {"crlf", ""}},
      {{"crlf\r", "\nnext\n"}, {"crlf", "next"}},
      // The status line ends in a carriage return alone and runs on into the next line.
      {{"frame=1 time=00:00:01.00\r", "frame=2\n"}, {"frame=1 time=00:00:01.00\rframe=2"}},
      {{"\r\r\n"}, {"\r"}},
      {{"last without an end"}, {"last without an end"}},
      {{"a\n", "b"}, {"a", "b"}},
      {{"ends\r"}, {"ends\r"}},
      {{"", "\n\n"}, {"", ""}},
      {{}, {}},
  };
  for (const auto& [reads, lines] : cases) {
    LineSplitter splitter;
    std::vector<std::string> got;
    // Complete lines are drained after each read. What has no newline yet comes out through rest()
    // once the input is over.
    for (const std::string& read : reads) {
      splitter.add(read);
      while (auto line = splitter.next()) got.push_back(*line);
    }
    while (auto line = splitter.rest()) got.push_back(*line);
    EXPECT_THAT(got, ElementsAreArray(lines)) << testing::PrintToString(reads);

    // Splitting the joined text in one go must give the same lines as the piecemeal reads.
    std::string whole;
    for (const std::string& read : reads) whole += read;
    EXPECT_THAT(split_lines(whole), ElementsAreArray(lines)) << testing::PrintToString(reads);
  }
}

// Stops when next() has nothing more, which means either the end of the output or silence;
// fell_silent() tells the two apart.
std::vector<std::string> all_lines(ToolOutputLines& lines) {
  std::vector<std::string> got;
  while (auto line = lines.next()) got.push_back(*line);
  return got;
}

TEST(ToolOutput, IsReadFromARunningToolAsItArrivesWithEveryByteKept) {
  // The pauses make the reads end inside "first" and "then". They are far shorter than the 10 s of
  // silence allowed below.
  auto child = must(ChildProcess::spawn(
      {"sh", {"-c", R"(printf 'fir' >&2; sleep 0.1; printf 'st\r\nsecond\rthe' >&2; sleep 0.1;
                       printf 'n last' >&2)"}}));
  const Descriptor output = child.take_stderr();
  std::string transcript;
  ToolOutputLines lines(output, 10s, &transcript);
  EXPECT_THAT(all_lines(lines), ElementsAre("first", "second\rthen last"));
  EXPECT_FALSE(lines.fell_silent());
  // The transcript keeps the carriage return that the line "first" has lost.
  EXPECT_EQ(transcript, "first\r\nsecond\rthen last");
  EXPECT_TRUE(child.wait().success());
}

TEST(ToolOutput, GivesUpOnAToolThatFallsSilent) {
  // With exec, sleep takes the shell's place, so the kill below hits the process that holds stderr
  // open, not just a parent of it.
  auto child = must(ChildProcess::spawn({"sh", {"-c", "echo said >&2; exec sleep 30"}}));
  const Descriptor output = child.take_stderr();
  ToolOutputLines lines(output, 200ms);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_THAT(all_lines(lines), ElementsAre("said"));
  EXPECT_TRUE(lines.fell_silent());
  // Well under the 30 s of sleep, so the reader cannot have waited for the tool to end.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  child.kill();
  // Signal 9 is SIGKILL.
  EXPECT_EQ(child.wait().signal, 9);
}

TEST(ToolProgress, IsReadFromTheStatusLineAndTheProgressReport) {
  // A step without time_text is a line for which the reader must return nothing, though its frame
  // count may still be remembered.
  struct Step {
    std::string line;
    std::optional<std::string> time_text;
    double seconds = 0;
    std::optional<std::int64_t> frames;
  };
  // One reader over all the lines, as over one run of ffmpeg: a frame count holds until the next.
  const Step steps[] = {
      {"Input #0, mov,mp4, from 'time=00:00:09.00.mp4':"},
      {"[fps @ 0x1] start_time=00:00:03.00 round=up"},
      {"out_time=00:00:02.500000", "00:00:02.500000", 2.5},
      {"frame=   25 fps=12 q=29.0 size=256kB time=00:00:09.00 speed=1x    \rframe=26",
       "00:00:09.00", 9, 26},
      {"fps=12.5"},
      {"out_time_us=10000000"},
      {"out_time_ms=10000000"},
      {"out_time=00:00:10.000000", "00:00:10.000000", 10, 26},
      {"progress=continue"},
      {"frame=90"},
      {"out_time=0:01:05.5", "0:01:05.5", 65.5, 90},
      {"time=N/A"},
      {"out_time=-577014:32:22.775808"},
      {"time=-00:00:00.5 bitrate=N/A", "-00:00:00.5", 0.5, 90},
      {"time=00:05"},
      {"time=1:2:3:4"},
      {"time=00::05"},
      {"time=00:00:01.00\tspeed=1x"},
      {"frame=-3"},
      {"frame=N/A time=00:00:12.00", "00:00:12.00", 12, 90},
  };
  ToolProgressReader reader;
  for (const auto& [line, time_text, seconds, frames] : steps) {
    const auto progress = reader.read(line);
    // An assertion, because the time text is dereferenced below whenever there is progress.
    ASSERT_EQ(progress.has_value(), time_text.has_value()) << line;
    if (!progress) continue;
    EXPECT_EQ(progress->time_text, *time_text) << line;
    EXPECT_DOUBLE_EQ(progress->seconds, seconds) << line;
    EXPECT_EQ(progress->frames, frames) << line;
  }
}

TEST(ToolProgress, ReportLinesAreKeyEqualsValueWithoutABlank) {
  for (const std::string_view line :
       {"frame=25", "out_time_us=100", "stream_0_0_q=29.0", "progress=end", "total_size=N/A"}) {
    EXPECT_TRUE(is_progress_report_line(line)) << line;
  }
  // "frame=   25 fps=12" begins like a report line, but its blanks mark it as the status line. An
  // empty key and a capital letter in the key are refused too.
  for (const std::string_view line :
       {"", "=1", "Frame=25", "frame=   25 fps=12", "Error opening input: No such file",
        "[aac @ 0x1] level=2", "no equals sign"}) {
    EXPECT_FALSE(is_progress_report_line(line)) << line;
  }
}

}  // namespace
}  // namespace kivo::test
