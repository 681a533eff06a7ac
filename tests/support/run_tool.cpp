#include "support/run_tool.hpp"
#include "support/run_tool_posix.hpp"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef TORNEVIX_EXECUTABLE
#error "TORNEVIX_EXECUTABLE must name the built tool"
#endif
#ifndef TORNEVIX_FEW_ROWS_EXECUTABLE
#error "TORNEVIX_FEW_ROWS_EXECUTABLE must name the build of the tool that keeps few rows in memory"
#endif
#ifndef TORNEVIX_TOOL_EMULATOR
#error "TORNEVIX_TOOL_EMULATOR must name the emulator that runs the tool, or be empty"
#endif

namespace tornevix::testing {

namespace {

constexpr uid_t nobody = 65534;

// The emulator that runs the tool, then its arguments, when it is built for another processor:
// TORNEVIX_TOOL_EMULATOR holds them separated by '|' (empty for a native build).
const std::vector<std::string>& emulator_command() {
  static const std::vector<std::string> command = [] {
    std::vector<std::string> parts;
    const std::string joined = TORNEVIX_TOOL_EMULATOR;
    for (std::size_t start = 0; !joined.empty();) {
      const std::size_t bar = joined.find('|', start);
      parts.push_back(joined.substr(start, bar - start));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    return parts;
  }();
  return command;
}

// Starts `tool` with `arguments` in place of this process, through the emulator if there is one,
// and through `wrapper` (a command that starts the rest) if there is one.
[[noreturn]] void exec_tool(const char* tool, const std::vector<std::string>& arguments,
                            const std::vector<std::string>& wrapper = {}) {
  std::vector<char*> argv;
  for (const std::string& part : wrapper) argv.push_back(const_cast<char*>(part.c_str()));
  for (const std::string& part : emulator_command()) argv.push_back(const_cast<char*>(part.c_str()));
  argv.push_back(const_cast<char*>(tool));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  if (wrapper.empty()) ::execv(argv[0], argv.data());
  else ::execvp(argv[0], argv.data());  // a wrapper is found on the PATH
  ::_exit(203);
}

// The tool as user nobody can run it, wherever the build lives: a copy in a directory open to all.
const std::string& tool_for_everyone() {
  static const scratch_directory home;
  static const std::string copy = [] {
    open_to_everyone(home);
    const auto to = home.path / "tornevix";
    std::filesystem::copy_file(TORNEVIX_EXECUTABLE, to);
    std::filesystem::permissions(to, std::filesystem::perms::all);
    return to.string();
  }();
  return copy;
}

// Sets a limit of the tool's process; 0 leaves it as it is.
void limit_resource(int resource, long value) {
  if (value == 0) return;
  const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
  if (::setrlimit(resource, &limit) != 0) ::_exit(204);
}

// What a shell gives a command it starts: every signal at its default action, none blocked.
void take_shell_dispositions() {
  for (int number = 1; number < NSIG; ++number) ::signal(number, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The read end of a pipe that a process of its own (not the tool's child) fills with the bytes of
// `file`, then closes: standard input as `cat FILE |` gives it.
int pipe_filled_from(const std::string& file) {
  int ends[2];
  if (::pipe(ends) != 0) ::_exit(206);
  const pid_t middle = ::fork();
  if (middle < 0) ::_exit(206);
  if (middle == 0) {
    if (::fork() != 0) ::_exit(0);  // the writer is left to the system, which takes its end
    for (int fd = 0; fd < 1024; ++fd)
      if (fd != ends[1]) ::close(fd);
    ::signal(SIGPIPE, SIG_DFL);  // a tool that stops reading ends the writer
    const int in = ::open(file.c_str(), O_RDONLY);
    char buffer[65536];
    for (ssize_t got; in >= 0 && (got = ::read(in, buffer, sizeof buffer)) > 0;) {
      for (ssize_t put = 0; put < got;) {
        const ssize_t wrote = ::write(ends[1], buffer + put, static_cast<std::size_t>(got - put));
        if (wrote <= 0) ::_exit(1);
        put += wrote;
      }
    }
    ::_exit(0);
  }
  while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  ::close(ends[1]);
  return ends[0];
}

[[noreturn]] void become_tool(const scratch_directory& where, const run_options& options, int console, int errors,
                              const char* tool) {
  ::dup2(console, STDOUT_FILENO);
  ::dup2(errors, STDERR_FILENO);
  const std::string input =
      options.standard_input_file.empty() ? "/dev/null" : (where.path / options.standard_input_file).string();
  const int nothing = options.standard_input_piped ? pipe_filled_from(input) : ::open(input.c_str(), O_RDONLY);
  ::dup2(nothing, STDIN_FILENO);
  // The tool starts with standard input, output and error only.
  for (int fd = STDERR_FILENO + 1; fd < 1024; ++fd) ::close(fd);
  if (::chdir(where.path.c_str()) != 0) ::_exit(201);
  if (options.unprivileged && ::geteuid() == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(202);
  }
  take_shell_dispositions();
  if (options.breaks_ignored) {  // as a shell starts a background job
    ::signal(SIGINT, SIG_IGN);
    ::signal(SIGQUIT, SIG_IGN);
  }
  if (options.break_pending_at_start) {
    // Blocked and pending across exec: delivered as soon as the tool watches for it.
    sigset_t just_break;
    sigemptyset(&just_break);
    sigaddset(&just_break, SIGINT);
    ::sigprocmask(SIG_SETMASK, &just_break, nullptr);
    ::raise(SIGINT);
  }
  limit_resource(RLIMIT_NOFILE, options.open_file_limit);
  limit_resource(RLIMIT_FSIZE, options.file_size_limit);
  limit_resource(RLIMIT_DATA, options.data_limit);
  limit_resource(RLIMIT_AS, options.address_space_limit);
  limit_resource(RLIMIT_NPROC, options.process_limit);
  for (const auto& [variable, value] : options.environment)
    if (::setenv(variable.c_str(), value.c_str(), 1) != 0) ::_exit(205);
  for (const int fd : options.closed_descriptors) ::close(fd);
  exec_tool(tool, options.arguments, options.wrapper);
}

using run_clock = std::chrono::steady_clock;

// A signal to send once the console shows `after_text`, `delay` later. A tool still running
// `kill_after` the signal is killed, so that a tool that does not act on it fails its test
// instead of hanging it.
struct signal_plan {
  pid_t pid = -1;
  // A tool that ignores the signal (as a background job) is given the time of a whole run, however
  // slow the build (a sanitizer's) or the machine.
  std::chrono::seconds kill_after{5};
  int number = 0;
  std::chrono::milliseconds delay{0};
  std::string_view after_text = "Extracting data...";
  std::optional<run_clock::time_point> due{};
  std::optional<run_clock::time_point> sent{};
  bool killed = false;
};

int milliseconds_until(run_clock::time_point when) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - run_clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Sends the planned signal when it is due, and SIGKILL when the tool outlives it; the
// milliseconds to wait for what is due next, or -1.
int wait_for_signal(signal_plan& plan, const std::string& console) {
  if (plan.number == 0 || plan.killed) return -1;
  if (plan.sent) {
    const run_clock::time_point kill_at = *plan.sent + plan.kill_after;
    if (run_clock::now() < kill_at) return milliseconds_until(kill_at);
    ::kill(plan.pid, SIGKILL);
    plan.killed = true;
    return -1;
  }
  if (!plan.due) {
    if (console.find(plan.after_text) == std::string::npos) return -1;
    plan.due = run_clock::now() + plan.delay;
  }
  if (run_clock::now() >= *plan.due) {
    ::kill(plan.pid, plan.number);
    plan.sent = run_clock::now();
    return milliseconds_until(*plan.sent + plan.kill_after);
  }
  return milliseconds_until(*plan.due);
}

// Reads both pipes to their ends, whichever the tool writes first, sending the planned signal.
void read_both(int console_pipe, std::string& console, int error_pipe, std::string& errors, signal_plan& plan) {
  pollfd ends[2] = {{console_pipe, POLLIN, 0}, {error_pipe, POLLIN, 0}};
  std::string* into[2] = {&console, &errors};
  int open_ends = 2;
  char buffer[4096];
  while (open_ends > 0) {
    const int wait = wait_for_signal(plan, console);
    const int ready = ::poll(ends, 2, wait);
    if (ready == 0) continue;
    if (ready < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("cannot wait for the tool's output");
    }
    for (int i = 0; i < 2; ++i) {
      if (ends[i].fd < 0 || ends[i].revents == 0) continue;
      const ssize_t got = ::read(ends[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        ends[i].fd = -1;
        --open_ends;
      } else {
        into[i]->append(buffer, static_cast<std::size_t>(got));
      }
    }
  }
}

}  // namespace

std::string terminal_console_of_run(const scratch_directory& where, int columns,
                                    const std::vector<std::string>& arguments) {
  winsize size{};
  size.ws_row = 24;
  size.ws_col = static_cast<unsigned short>(columns);
  int terminal = -1;
  emulator_command();  // read before the fork
  const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, &size);
  if (pid < 0) throw std::runtime_error("no terminal for the tool");
  if (pid == 0) {
    if (::chdir(where.path.c_str()) != 0) ::_exit(201);
    take_shell_dispositions();
    exec_tool(TORNEVIX_EXECUTABLE, arguments);
  }
  std::string console;
  char buffer[4096];
  for (;;) {  // the terminal reports an error once the tool has ended and closed it
    const ssize_t got = ::read(terminal, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    console.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(terminal);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return console;
}

bool tool_runs_under_emulator() { return !emulator_command().empty(); }

namespace {
// Whether `command` runs and exits 0 here, its output thrown away.
bool runs_here(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

std::vector<std::string> with_faults(const std::vector<std::string>& rules) {
  static const bool traceable = !tool_runs_under_emulator() && runs_here("strace -f -qq -o /dev/null true");
  if (!traceable) return {};
  // (A sanitizer build's leak check cannot run under ptrace: it is left out there.)
  std::vector<std::string> wrapper{"env",      "ASAN_OPTIONS=detect_leaks=0", "strace", "-f", "-qq", "-o",
                                   "/dev/null"};
  for (const std::string& rule : rules) wrapper.insert(wrapper.end(), {"-e", rule});
  return wrapper;
}

pid_t child_of(pid_t parent) {
  const std::string children =
      "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children";
  for (int tries = 0; tries < 1000; ++tries) {
    std::ifstream in(children);
    long child = 0;
    if (in >> child && child > 0) return static_cast<pid_t>(child);
    ::usleep(10000);
  }
  return -1;
}

std::vector<std::string> in_private_mounts(const std::string& setup, const std::string& afterwards) {
  static const bool possible = !tool_runs_under_emulator() && ::geteuid() == 0 && runs_here("unshare -m true");
  if (!possible) return {};
  // (A sanitizer build's leak check needs /proc, which a setup may cover: it is left out there.)
  return {"env",
          "ASAN_OPTIONS=detect_leaks=0",
          "unshare",
          "-m",
          "sh",
          "-c",
          setup + " || exit 200; \"$0\" \"$@\"; status=$?; " + afterwards + "; exit $status"};
}

void open_to_everyone(const scratch_directory& where) {
  std::filesystem::permissions(where.path, std::filesystem::perms::all);
}

started_tool start_tool(const scratch_directory& where, run_options options) {
  const char* tool = options.unprivileged && ::geteuid() == 0 ? tool_for_everyone().c_str()
                     : options.few_rows_in_memory             ? TORNEVIX_FEW_ROWS_EXECUTABLE
                                                              : TORNEVIX_EXECUTABLE;
  int console[2];
  int errors[2];
  if (::pipe(console) != 0 || ::pipe(errors) != 0) throw std::runtime_error("no pipe for the console");
  emulator_command();  // read before the fork
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot start the tool");
  if (pid == 0) become_tool(where, options, console[1], errors[1], tool);
  ::close(console[1]);
  ::close(errors[1]);
  return {pid, console[0], errors[0]};
}

namespace {
tool_run finish_tool_signalled(started_tool started, const scratch_directory& where, signal_plan plan) {
  tool_run run;
  plan.pid = started.pid;
  read_both(started.console_pipe, run.console, started.error_pipe, run.errors, plan);
  ::close(started.console_pipe);
  ::close(started.error_pipe);
  int status = 0;
  while (::waitpid(started.pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (plan.sent) {
    run.signal_sent = true;
    run.end_after_signal = run_clock::now() - *plan.sent;
  }
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  // Only a plain file is read back: not a directory, nor a link to a device, standing in its place.
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(where.path / "TORNEVIX.TXT")))
    run.results = where.read("TORNEVIX.TXT");
  return run;
}
}  // namespace

tool_run finish_tool(started_tool started, const scratch_directory& where) {
  return finish_tool_signalled(started, where, {});
}

tool_run run_tool_in(const scratch_directory& where, run_options options) {
  signal_plan plan;
  plan.number = options.send_signal;
  plan.delay = options.signal_delay;
  if (options.breaks_ignored) plan.kill_after = std::chrono::seconds{600};
  return finish_tool_signalled(start_tool(where, options), where, plan);
}

tool_run run_tool_on(std::string_view print_out, run_options options) {
  scratch_directory where;
  where.write("PRINT.TXT", print_out);
  if (options.unprivileged) open_to_everyone(where);
  return run_tool_in(where, options);
}

}  // namespace tornevix::testing
