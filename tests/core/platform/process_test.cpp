/*
 * Runs real shell children through run_process, ChildProcess and start_detached, and checks their
 * output, exit status, time limits and what becomes of the processes they leave behind. Where a
 * test must know that a process is gone, that process holds the write end of a named pipe. The
 * read end reaches its end only when the last holder has died, so one blocking read both waits and
 * proves it.
 */
#include "platform/process.h"

#include <csignal>
#include <future>
#include <thread>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include "support/results.h"
#include "support/sandbox.h"

namespace kivo::test {
namespace {

ProcessCommand shell(std::string script) {
  return {"sh", {"-c", std::move(script)}};
}

/// A named pipe for a child to hold open, and our end of it, which reads to its end once no one
/// holds it any more.
struct HeldPipe {
  explicit HeldPipe(const TempDir& dir) : path(dir / "fifo") {
    must(run_process({"mkfifo", {path}}));
    // Opening a pipe for reading normally waits for a writer, and none exists yet, so it opens
    // non-blocking. The flag is cleared afterwards so that later reads wait for data or the end.
    reader = Descriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK));
    ::fcntl(reader.number(), F_SETFL, 0);
  }

  std::string path;
  Descriptor reader;
};

TEST(Process, CapturesBothOutputsHoweverLarge) {
  // Both amounts exceed the usual 64 KiB of a Linux pipe, and the error output comes first. A
  // parent that read one pipe to its end before the other would leave the child stuck in a write.
  const auto output =
      must(run_process(shell("head -c 300000 /dev/zero >&2; head -c 200000 /dev/zero; exit 3")));
  EXPECT_EQ(output.out.size(), 200000);
  EXPECT_EQ(output.err.size(), 300000);
  EXPECT_EQ(output.status.describe(), "exit code: 3");
}

TEST(Process, PassesArgumentsLiterally) {
  // printf repeats its format for each argument, so three arguments give three bracket pairs, with
  // the empty one still visible.
  EXPECT_EQ(must(run_process({"printf", {"[%s]", "a b", "", "$HOME;'"}})).out, "[a b][][$HOME;']");
  // Program arguments end at the first NUL, so this one could only arrive cut to "a"; it has to
  // fail instead.
  EXPECT_FALSE(run_process({"printf", {std::string("a\0b", 3)}}));
}

TEST(Process, ReportsWhyItCouldNotStart) {
  const ProcessCommand missing{"/nowhere/tool"};
  const std::string text = "No such file or directory (os error 2)";
  EXPECT_EQ(error_of(run_process(missing)), text);
  EXPECT_EQ(error_of(ChildProcess::spawn(missing)), text);
  EXPECT_EQ(error_of(start_detached(missing)), text);
}

TEST(Process, GetsNoInputAndNoneOfOurDescriptors) {
  // F_DUPFD gives a number of at least 77 without close-on-exec, so a plain fork and exec would
  // pass it on and the listing would show it.
  const Descriptor inheritable(::fcntl(STDERR_FILENO, F_DUPFD, 77));
  const auto output = must(run_process(shell("readlink /proc/$$/fd/0; ls /proc/$$/fd")));
  EXPECT_EQ(output.out, "/dev/null\n0\n1\n2\n");
}

TEST(Process, ADetachedChildLeadsItsOwnSession) {
  const TempDir dir;
  const std::string fifo = dir / "fifo";
  must(run_process({"mkfifo", {fifo}}));
  // Field 6 of stat is the session id, and a session's leader has its own process id there, so the
  // comparison prints 1. Opening the pipe for writing waits until read_pipe opens it.
  must(start_detached(shell("echo $(($(cut -d' ' -f6 /proc/$$/stat) == $$)) > " + fifo)));
  EXPECT_EQ(read_pipe(fifo), "1\n");
}

TEST(Process, AChildOutlivesTheThreadThatSpawnedIt) {
  // Linux ties a parent-death signal to the thread that forked, not to the whole process. The
  // sleep keeps the child running after that thread's work is over, so "done" arrives only if the
  // child survived it.
  auto child = must(std::async(std::launch::async, ChildProcess::spawn,
                               shell("sleep 0.1; echo done >&2; echo discarded"))
                        .get());
  EXPECT_EQ(must(child.take_stderr().read_to_end()), "done\n");
  EXPECT_TRUE(child.wait().success());
}

TEST(Process, AChildDiesWithTheProgram) {
  const TempDir dir;
  const HeldPipe held_open_by_child(dir);

  const auto spawn_and_die = [&] {
    auto child = must(
        ChildProcess::spawn(shell("exec 3>" + held_open_by_child.path + " 2>&-; exec sleep 1000")));
    // The shell closes its error output after it has opened the pipe on descriptor 3, so this end
    // of file proves that the pipe is held before the kill.
    must(child.take_stderr().read_to_end());
    ::raise(SIGKILL);
  };
  // The death test runs in a forked copy, so SIGKILL ends that copy and not the test runner.
  EXPECT_EXIT(spawn_and_die(), testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(must(held_open_by_child.reader.read_to_end()), "");
}

using namespace std::chrono_literals;

auto elapsed_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::steady_clock::now() - start;
}

TEST(Process, AChildPastItsTimeLimitIsKilledWithWhatItStarted) {
  const TempDir dir;
  const HeldPipe held_open_by_grandchild(dir);

  const auto start = std::chrono::steady_clock::now();
  const auto output = must(run_process(shell("(exec 3>" + held_open_by_grandchild.path +
                                             "; exec sleep 1000) & echo started; exec sleep 1000"),
                                       {.in_all = 300ms}));
  EXPECT_TRUE(output.timed_out);
  EXPECT_EQ(output.status.describe(), "signal: 9");
  EXPECT_EQ(output.out, "started\n");
  EXPECT_GE(elapsed_since(start), 300ms);
  EXPECT_LT(elapsed_since(start), 5s);
  // The background sleep holds the pipe, so reaching the end shows that it died too, not just the
  // shell.
  EXPECT_EQ(must(held_open_by_grandchild.reader.read_to_end()), "");

  // Also one that has closed its outputs.
  EXPECT_TRUE(
      must(run_process(shell("exec >&- 2>&-; exec sleep 1000"), {.in_all = 300ms})).timed_out);
}

TEST(Process, AQuietLimitLetsAChildRunForAsLongAsItKeepsTalking) {
  // A word every tenth of a second for twice as long as the limit.
  const std::string talk = "i=0; while [ $i -lt 20 ]; do echo $i >&2; i=$((i+1)); sleep 0.1; done";
  const auto start = std::chrono::steady_clock::now();
  // Twenty words 0.1 s apart take 2 s, yet no silence comes near 1 s. A limit on the whole run
  // would have stopped it halfway.
  const auto finished = must(run_process(shell(talk), {.quiet = 1s}));
  EXPECT_FALSE(finished.timed_out);
  EXPECT_TRUE(finished.status.success());
  EXPECT_GE(elapsed_since(start), 2s);

  // The same talk followed by silence is stopped about 1 s after the last word, and what was said
  // before is kept.
  const auto stopped = must(run_process(shell(talk + "; exec sleep 1000"), {.quiet = 1s}));
  EXPECT_TRUE(stopped.timed_out);
  EXPECT_THAT(stopped.err, testing::EndsWith("18\n19\n"));
  EXPECT_LT(elapsed_since(start), 20s);

  EXPECT_FALSE(must(run_process(shell("sleep 0.2"), {.in_all = 5s, .quiet = 5s})).timed_out);
}

TEST(ProcessRace, KillAndWaitMayMeetFromSeveralThreads) {
  for (int round = 0; round < 20; ++round) {
    // Declared before the threads, which join when the round ends, so the child outlives their
    // references to it.
    const auto child = must(ChildProcess::spawn({"sleep", {"1000"}}));
    const std::jthread waiter([&] { EXPECT_EQ(child.wait().signal, SIGKILL); });
    const std::jthread killer([&] { child.kill(); });
    EXPECT_EQ(child.wait().describe(), "signal: 9");
    // By now wait has returned, so this also covers a kill that comes after the child is gone.
    child.kill();
  }
}

}  // namespace
}  // namespace kivo::test
