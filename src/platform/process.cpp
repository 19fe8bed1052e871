#include "platform/process.h"

#include <array>
#include <csignal>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system_error.h"

namespace kivo {
namespace {

struct Pipe {
  Descriptor reader;
  Descriptor writer;
};

Result<Pipe> make_pipe() {
  std::array<int, 2> ends{};
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) return fail(system_error_text());
  return Pipe{Descriptor(ends[0]), Descriptor(ends[1])};
}

constexpr int null_device = -1;

struct Launch {
  int out = null_device;
  int err = null_device;
  bool detached = false;
};

struct Invocation {
  char* const* argv;
  char* const* envp;
};

/// Ours, with the allocator settings that the command asks for. Ends with a null pointer.
std::vector<char*> environment_for(const ProcessCommand& command) {
  static std::string mmap_threshold = "MALLOC_MMAP_THRESHOLD_=33554432";
  static std::string trim_threshold = "MALLOC_TRIM_THRESHOLD_=268435456";
  std::vector<char*> entries;
  if (command.keeps_freed_memory) entries = {mmap_threshold.data(), trim_threshold.data()};
  for (char** entry = environ; *entry != nullptr; ++entry) entries.push_back(*entry);
  entries.push_back(nullptr);
  return entries;
}

/// Runs between vfork and exec, in the parent's memory: nothing but system calls.
[[noreturn]] void become(const Invocation& call, const Launch& launch, pid_t parent, int report) {
  for (int signal = 1; signal < NSIG; ++signal) std::signal(signal, SIG_DFL);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);

  if (launch.detached) {
    ::setsid();
  } else {
    // So that a child that hangs can be killed together with what it has started.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
  }

  const int null = ::open("/dev/null", O_RDWR);
  ::dup2(null, STDIN_FILENO);
  ::dup2(launch.out == null_device ? null : launch.out, STDOUT_FILENO);
  ::dup2(launch.err == null_device ? null : launch.err, STDERR_FILENO);
  if (::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    // Kernels before 5.11.
    const long limit = ::sysconf(_SC_OPEN_MAX);
    for (int number = STDERR_FILENO + 1; number < limit; ++number) {
      ::fcntl(number, F_SETFD, FD_CLOEXEC);
    }
  }

  ::execvpe(call.argv[0], call.argv, call.envp);
  const int cause = errno;
  [[maybe_unused]] const auto written = ::write(report, &cause, sizeof cause);
  ::_exit(127);
}

/// posix_spawn cannot ask for a death signal, and fork would copy the web view's page tables.
[[gnu::noinline]] pid_t fork_child(const Invocation& call, const Launch& launch, int report) {
  const pid_t parent = ::getpid();
  const pid_t pid = ::vfork();  // NOLINT(*vfork)
  if (pid == 0) become(call, launch, parent, report);
  return pid;
}

ExitStatus reap(pid_t pid) {
  int status = 0;
  if (TEMP_FAILURE_RETRY(::waitpid(pid, &status, 0)) < 0) return {};
  if (WIFEXITED(status)) return {.code = WEXITSTATUS(status)};
  return {.signal = WTERMSIG(status)};
}

/// The death signal follows the calling *thread*, which must therefore outlive the child.
Result<pid_t> launch_child(const ProcessCommand& command, const Launch& launch) {
  std::vector<std::string> words{command.program.string()};
  words.insert(words.end(), command.args.begin(), command.args.end());
  std::vector<char*> argv;
  for (std::string& word : words) {
    if (word.find('\0') != std::string::npos) return fail(system_error_text(EINVAL));
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  const std::vector<char*> envp = environment_for(command);

  auto report = make_pipe();
  if (!report) return fail(report.error());

  // None of our handlers may run in the child while it shares our memory.
  sigset_t all;
  sigset_t before;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &before);
  const pid_t pid = fork_child({argv.data(), envp.data()}, launch, report->writer.number());
  int cause = errno;
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (pid < 0) return fail(system_error_text(cause));

  report->writer.close();
  if (TEMP_FAILURE_RETRY(::read(report->reader.number(), &cause, sizeof cause)) <= 0) return pid;
  reap(pid);
  return fail(system_error_text(cause));
}

/// Before it is reaped, while its number is still its own.
void kill_group(pid_t leader) {
  ::kill(-leader, SIGKILL);
}

/// How long to wait for the next output before the limit is reached; none without a limit.
int poll_timeout_ms(const TimeLimit& limit, std::chrono::steady_clock::time_point started,
                    std::chrono::steady_clock::time_point last_output) {
  using namespace std::chrono;
  const auto now = steady_clock::now();
  std::optional<steady_clock::duration> left;
  const auto keep_nearer = [&](steady_clock::duration until) {
    left = std::min(left.value_or(until), until);
  };
  if (limit.in_all) keep_nearer(started + *limit.in_all - now);
  if (limit.quiet) keep_nearer(last_output + *limit.quiet - now);
  if (!left) return -1;
  // Rounded up, so that a wake-up never comes before the limit.
  return static_cast<int>(std::max<std::int64_t>(0, ceil<milliseconds>(*left).count()));
}

/// Reads whichever pipe has data, as a child blocks on a full one, until both end and the child
/// has exited, or the time limit is reached. False in the latter case.
bool drain(pid_t pid, Descriptor out, Descriptor err, ProcessOutput& output,
           const TimeLimit& limit) {
  const auto started = std::chrono::steady_clock::now();
  auto last_output = started;
  // Readable once the child has exited, which it may do long after closing its outputs. The C
  // library of Debian 12 declares its wrapper without C linkage.
  const bool limited = limit.in_all || limit.quiet;
  Descriptor running(limited ? static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)) : -1);
  while (out || err || running) {
    std::array<pollfd, 3> polled{
        {{out.number(), POLLIN, 0}, {err.number(), POLLIN, 0}, {running.number(), POLLIN, 0}}};
    const int timeout_ms = poll_timeout_ms(limit, started, last_output);
    const int ready = TEMP_FAILURE_RETRY(::poll(polled.data(), polled.size(), timeout_ms));
    if (ready < 0) return true;
    if (ready == 0) {
      if (poll_timeout_ms(limit, started, last_output) == 0) return false;
      continue;
    }
    if (polled[2].revents != 0) running.close();
    if (polled[0].revents == 0 && polled[1].revents == 0) continue;
    last_output = std::chrono::steady_clock::now();
    if (polled[0].revents != 0 && !out.read_some(output.out).value_or(false)) out.close();
    if (polled[1].revents != 0 && !err.read_some(output.err).value_or(false)) err.close();
  }
  return true;
}

}  // namespace

std::string ExitStatus::describe() const {
  return code ? fmt::format("exit code: {}", *code) : fmt::format("signal: {}", signal);
}

Result<ProcessOutput> run_process(const ProcessCommand& command, const TimeLimit& limit) {
  auto out = make_pipe();
  if (!out) return fail(out.error());
  auto err = make_pipe();
  if (!err) return fail(err.error());
  const auto pid =
      launch_child(command, {.out = out->writer.number(), .err = err->writer.number()});
  if (!pid) return fail(pid.error());
  out->writer.close();
  err->writer.close();

  ProcessOutput output;
  if (!drain(*pid, std::move(out->reader), std::move(err->reader), output, limit)) {
    kill_group(*pid);
    output.timed_out = true;
  }
  output.status = reap(*pid);
  return output;
}

Result<void> start_detached(const ProcessCommand& command) {
  const auto pid =
      launch_child(command, {.out = STDOUT_FILENO, .err = STDERR_FILENO, .detached = true});
  if (!pid) return fail(pid.error());
  std::thread(reap, *pid).detach();
  return {};
}

struct ChildProcess::State {
  Descriptor error_output;
  std::shared_future<ExitStatus> status;
  std::mutex mutex;
  /// Cleared before the child is reaped, after which its number may be another process's.
  std::optional<pid_t> pid;

  ~State() {
    kill();
    if (status.valid()) status.wait();
  }

  void kill() {
    const std::scoped_lock lock(mutex);
    if (pid) ::kill(*pid, SIGKILL);
  }

  /// Runs on a thread of its own, which lives exactly as long as the child.
  ExitStatus keep(const ProcessCommand& command, int err, std::promise<Result<void>> started) {
    const auto child = launch_child(command, {.err = err});
    if (!child) {
      started.set_value(fail(child.error()));
      return {};
    }
    pid = *child;
    started.set_value({});

    siginfo_t info{};
    TEMP_FAILURE_RETRY(::waitid(P_PID, *child, &info, WEXITED | WNOWAIT));
    const std::scoped_lock lock(mutex);
    pid.reset();
    return reap(*child);
  }
};

Result<ChildProcess> ChildProcess::spawn(const ProcessCommand& command) {
  auto err = make_pipe();
  if (!err) return fail(err.error());

  auto state = std::make_unique<State>();
  state->error_output = std::move(err->reader);
  std::promise<Result<void>> started;
  auto outcome = started.get_future();
  state->status = std::async(std::launch::async, &State::keep, state.get(), command,
                             err->writer.number(), std::move(started));
  if (const auto running = outcome.get(); !running) return fail(running.error());
  return ChildProcess(std::move(state));
}

ChildProcess::ChildProcess(std::unique_ptr<State> state) : state_(std::move(state)) {}
ChildProcess::ChildProcess(ChildProcess&&) noexcept = default;
ChildProcess& ChildProcess::operator=(ChildProcess&&) noexcept = default;
ChildProcess::~ChildProcess() = default;

Descriptor ChildProcess::take_stderr() {
  return std::move(state_->error_output);
}

void ChildProcess::kill() const {
  state_->kill();
}

ExitStatus ChildProcess::wait() const {
  // A shared future is safe across threads only when each uses its own copy.
  return std::shared_future(state_->status).get();
}

int current_process_id() {
  return ::getpid();
}

}  // namespace kivo
