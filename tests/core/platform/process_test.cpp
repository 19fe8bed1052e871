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

TEST(Process, CapturesBothOutputsHoweverLarge) {
  const auto output =
      must(run_process(shell("head -c 300000 /dev/zero >&2; head -c 200000 /dev/zero; exit 3")));
  EXPECT_EQ(output.out.size(), 200000);
  EXPECT_EQ(output.err.size(), 300000);
  EXPECT_EQ(output.status.describe(), "exit code: 3");
}

TEST(Process, PassesArgumentsLiterally) {
  EXPECT_EQ(must(run_process({"printf", {"[%s]", "a b", "", "$HOME;'"}})).out, "[a b][][$HOME;']");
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
  const Descriptor inheritable(::fcntl(STDERR_FILENO, F_DUPFD, 77));
  const auto output = must(run_process(shell("readlink /proc/$$/fd/0; ls /proc/$$/fd")));
  EXPECT_EQ(output.out, "/dev/null\n0\n1\n2\n");
}

TEST(Process, ADetachedChildLeadsItsOwnSession) {
  const TempDir dir;
  const std::string fifo = dir / "fifo";
  must(run_process({"mkfifo", {fifo}}));
  must(start_detached(shell("echo $(($(cut -d' ' -f6 /proc/$$/stat) == $$)) > " + fifo)));
  EXPECT_EQ(read_pipe(fifo), "1\n");
}

TEST(Process, AChildOutlivesTheThreadThatSpawnedIt) {
  auto child = must(std::async(std::launch::async, ChildProcess::spawn,
                               shell("sleep 0.1; echo done >&2; echo discarded"))
                        .get());
  EXPECT_EQ(must(child.take_stderr().read_to_end()), "done\n");
  EXPECT_TRUE(child.wait().success());
}

TEST(Process, AChildDiesWithTheProgram) {
  const TempDir dir;
  const std::string fifo = dir / "fifo";
  must(run_process({"mkfifo", {fifo}}));
  const Descriptor held_open_by_child(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
  ::fcntl(held_open_by_child.number(), F_SETFL, 0);

  const auto spawn_and_die = [&] {
    auto child = must(ChildProcess::spawn(shell("exec 3>" + fifo + " 2>&-; exec sleep 1000")));
    must(child.take_stderr().read_to_end());
    ::raise(SIGKILL);
  };
  EXPECT_EXIT(spawn_and_die(), testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(must(held_open_by_child.read_to_end()), "");
}

TEST(ProcessRace, KillAndWaitMayMeetFromSeveralThreads) {
  for (int round = 0; round < 20; ++round) {
    const auto child = must(ChildProcess::spawn({"sleep", {"1000"}}));
    const std::jthread waiter([&] { EXPECT_EQ(child.wait().signal, SIGKILL); });
    const std::jthread killer([&] { child.kill(); });
    EXPECT_EQ(child.wait().describe(), "signal: 9");
    child.kill();
  }
}

}  // namespace
}  // namespace kivo::test
