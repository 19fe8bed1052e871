#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/descriptor.h"
#include "platform/result.h"

// Children start from an argument list, never through a shell, with an empty standard input and
// none of our other descriptors. Unless detached they lead a process group of their own and are
// killed when this program ends, however it ends. A failure to start is the system's error text.

namespace kivo {

struct ProcessCommand {
  /// A bare name is looked up on PATH.
  std::filesystem::path program;
  std::vector<std::string> args;
  /// For a program that allocates and frees whole video frames all the time. By default the C
  /// library hands each back to the system, which makes an export a quarter slower.
  bool keeps_freed_memory = false;
};

struct ExitStatus {
  /// None when a signal ended the process.
  std::optional<int> code;
  int signal = 0;

  bool success() const { return code == 0; }
  /// "exit code: 1" or "signal: 9".
  std::string describe() const;
};

/// How long a child may run. One that goes past it is killed, with whatever it started itself.
struct TimeLimit {
  /// From its start.
  std::optional<std::chrono::milliseconds> in_all;
  /// Since it last wrote to either output: for a job that reports as it goes.
  std::optional<std::chrono::milliseconds> quiet;
};

struct ProcessOutput {
  ExitStatus status;
  std::string out;
  std::string err;
  /// Whether it was killed for going past its time limit.
  bool timed_out = false;
};

/// Runs the command to its end, or to its time limit, and captures both of its outputs as raw
/// bytes.
Result<ProcessOutput> run_process(const ProcessCommand& command, const TimeLimit& limit = {});

/// Starts the command in a session of its own, with our outputs, to outlive this program.
Result<void> start_detached(const ProcessCommand& command);

/// A running child whose standard output is discarded. Destroying it kills the child.
/// `kill` and `wait` may be called from any threads at once, any number of times.
class ChildProcess {
 public:
  static Result<ChildProcess> spawn(const ProcessCommand& command);

  ChildProcess(ChildProcess&&) noexcept;
  ChildProcess& operator=(ChildProcess&&) noexcept;
  ~ChildProcess();

  /// The child's standard error, for one reader. It ends when the child does.
  Descriptor take_stderr();
  void kill() const;
  ExitStatus wait() const;

 private:
  struct State;
  explicit ChildProcess(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

int current_process_id();

}  // namespace kivo
