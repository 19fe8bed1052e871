/*
 * Gives commands the paths of pipes, a device and folders where they expect ordinary files, and
 * checks the exact refusal. Opening a pipe for reading waits until someone writes, so a command
 * that opens first and checks later would hang. The Pipe class guards the tests against that with
 * a background thread that ends such a wait. A time limit shorter than the thread's patience then
 * turns the wait into a failure.
 */
#include <thread>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/descriptor.h"
#include "support/recording_app.h"
#include "support/results.h"
#include "support/sandbox.h"

namespace kivo::test {
namespace {

using namespace std::chrono_literals;

/// A named pipe that no one writes to. Should a command open it after all, it is let go after a
/// while, with nothing in it, so that the test fails instead of hanging.
class Pipe {
 public:
  explicit Pipe(std::string path) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("no pipe");
  }
  // The thread holds the address of this object, so a copy or a move must not be possible.
  Pipe(const Pipe&) = delete;
  // The thread notices the request at its next step, within about 50 ms, and is joined when
  // releaser_ is destroyed.
  ~Pipe() { releaser_.request_stop(); }

  const std::string& path() const { return path_; }

 private:
  // Must stay declared before releaser_: members are built in this order and destroyed in reverse,
  // so the path outlives the thread that reads it.
  std::string path_;
  std::jthread releaser_{[this](const std::stop_token& stop) {
    for (auto waited = 0ms; !stop.stop_requested(); waited += 50ms) {
      std::this_thread::sleep_for(50ms);
      // Opens only while someone reads, and closing it gives them the end of the file.
      if (waited > 10s) Descriptor(::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    }
  }};
};

// Only adds quotes and escapes nothing, so it suits paths without quotes or backslashes.
std::string json_text(std::string_view text) {
  return fmt::format(R"("{}")", text);
}

TEST(NotAFile, EveryCommandThatReadsANamedFileRefusesAPipeADeviceOrAFolderAtOnce) {
  const Sandbox box;
  const Pipe pipe(box / "clip.mp4");
  const Pipe font(box / "font.ttf");
  // The folder is named like a video, so its ending gives nothing away.
  fs::create_directories(box / "folder.mp4");
  const std::string media_folder = json_text(box / "out");

  // The wording belongs to each command: project_open passes on the system's text for a folder,
  // while the media commands use one sentence for pipe, device and folder.
  const struct {
    std::string command, args, refusal;
  } cases[] = {
      {"project_open", R"({"path":"/dev/null"})", "Not a regular file"},
      {"project_open", R"({"path":)" + json_text(pipe.path()) + "}", "Not a regular file"},
      {"project_open", R"({"path":)" + json_text(box / "folder.mp4") + "}",
       "Is a directory (os error 21)"},
      {"probe_media", R"({"path":)" + json_text(pipe.path()) + "}",
       "Input file is not a regular file"},
      {"ffmpeg_extract_thumbnail", R"({"inputPath":)" + json_text(pipe.path()) + "}",
       "Input file is not a regular file"},
      {"ffmpeg_extract_thumbnail", R"({"inputPath":)" + json_text(box / "folder.mp4") + "}",
       "Input file is not a regular file"},
      {"ffmpeg_extract_filmstrip_frames", R"({"inputPath":"/dev/null"})",
       "Input file is not a regular file"},
      {"ffmpeg_extract_audio",
       R"({"inputPath":)" + json_text(pipe.path()) + R"(,"outputDir":)" + media_folder + "}",
       "Input video file is not a regular file"},
      {"ffmpeg_reverse_video", R"({"inputPath":)" + json_text(pipe.path()) + "}",
       "Input file is not a regular file"},
      {"ffmpeg_make_preview_copy", R"({"inputPath":)" + json_text(pipe.path()) + "}",
       "Input file is not a regular file"},
      {"import_font_file", R"({"sourcePath":)" + json_text(font.path()) + "}",
       "Selected font file does not exist"},
  };
  for (const auto& [command, args, refusal] : cases) {
    RecordingApp app;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(error_of(app.invoke(command, args)), refusal) << command << " " << args;
    // The pipe is let go only after more than 10 s, so a command that had waited on it would
    // exceed these 5 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << command;
    // A refused reversal still sends both events, so a page that was told of the start also learns
    // of the end.
    if (command == "ffmpeg_reverse_video") {
      EXPECT_THAT(app.event_names(), testing::ElementsAre("reverse-started", "reverse-error"));
    }
  }

  // A library entry for the pipe, but without a kind, as for any file that cannot be probed.
  EXPECT_THAT(must(RecordingApp().invoke("local_library_add",
                                         R"({"paths":[)" + json_text(pipe.path()) + "]}")),
              testing::HasSubstr(R"("kind":null)"));
}

TEST(NotAFile, AListOrSessionFileThatIsNoFileIsReportedAndLeftAlone) {
  const Sandbox box;
  // mkfifo creates no missing folders, so the data folder has to be there before the pipes.
  fs::create_directories(box.data_dir());
  const Pipe works(box.data_dir() / "works-index.json");
  const Pipe session(box.data_dir() / "account-session.json");
  RecordingApp app;
  EXPECT_EQ(error_of(app.invoke("works_load")), "Failed to read works index: Not a regular file");
  EXPECT_EQ(error_of(app.invoke("auth_load_session")),
            "Failed to read session file: Not a regular file");
  // The list was neither replaced nor moved away after the failed read.
  EXPECT_TRUE(fs::is_fifo(works.path()));
}

}  // namespace
}  // namespace kivo::test
