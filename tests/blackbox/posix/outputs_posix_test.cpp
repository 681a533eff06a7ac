// The file mode's -o FILE and --report=FILE as only a POSIX system lets a test arrange them:
// outputs that are no regular file (devices in a mount namespace of the test's own, a FIFO, a
// socket, the process's descriptors), symbolic links, one file in two spellings, names as long as
// a folder takes, no /proc, a commit of the table and the page that fails halfway, the owner
// and mode of a replaced file, and links of other users in shared folders.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/print_out_builder.hpp"
#include "support/run_tool.hpp"
#include "support/run_tool_posix.hpp"

namespace tornevix::testing {
namespace {

namespace fs = std::filesystem;

tool_run run_with(const scratch_directory& where, std::vector<std::string> arguments, run_options options = {}) {
  options.arguments = std::move(arguments);
  return run_tool_in(where, options);
}

// The table of a.txt as standard output has it.
std::string table_of(const scratch_directory& where) { return run_with(where, {"a.txt"}).console; }

// Reads a FIFO to its end on a thread of its own, as a reader of the tool's output would; a tool
// that never writes to it is given 10 s.
class fifo_reader {
 public:
  explicit fifo_reader(const fs::path& fifo)
      : reader_([this, fifo] {
          const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
          char buffer[4096];
          for (int waits = 0; fd >= 0 && waits < 100;) {
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, 100) == 0) {
              ++waits;
              continue;
            }
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EAGAIN) continue;
            if (got <= 0) break;  // the writer came and went
            bytes_.append(buffer, static_cast<std::size_t>(got));
          }
          if (fd >= 0) ::close(fd);
        }) {}
  fifo_reader(const fifo_reader&) = delete;
  fifo_reader& operator=(const fifo_reader&) = delete;
  ~fifo_reader() {
    if (reader_.joinable()) reader_.join();
  }
  std::string bytes() {
    reader_.join();
    return bytes_;
  }

 private:
  std::string bytes_;
  std::thread reader_;
};

TEST(OutputsPosix, AFifoIsWrittenStraightToAndStaysAFifo) {
  scratch_directory where;
  where.write("a.txt", sweep(3));
  const std::string table = table_of(where);
  ASSERT_EQ(::mkfifo((where.path / "out.tsv").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("out.tsv", (where.path / "link.tsv").c_str()), 0);
  for (const char* name : {"out.tsv", "link.tsv"}) {
    SCOPED_TRACE(name);
    fifo_reader reader(where.path / "out.tsv");
    const tool_run run = run_with(where, {"-o", name, "a.txt"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(reader.bytes() == table);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(where.path / "out.tsv")));
    EXPECT_EQ(names_in(where.path), (std::set<std::string>{"a.txt", "link.tsv", "out.tsv"}));
  }
}

TEST(OutputsPosix, ASocketIsWrittenStraightTo) {
  scratch_directory where;
  where.write("a.txt", sweep(3));
  const std::string table = table_of(where);
  const fs::path socket_name = where.path / "out.sock";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socket_name.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socket_name.c_str());
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listening, 0);
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listening, 1), 0);
  std::string received;
  std::thread server([&] {
    pollfd waiting{listening, POLLIN, 0};
    if (::poll(&waiting, 1, 10000) != 1) return;  // a tool that never connects is given 10 s
    const int connection = ::accept(listening, nullptr, nullptr);
    char buffer[4096];
    for (ssize_t got; connection >= 0 && (got = ::read(connection, buffer, sizeof buffer)) > 0;)
      received.append(buffer, static_cast<std::size_t>(got));
    if (connection >= 0) ::close(connection);
  });
  const tool_run run = run_with(where, {"-o", "out.sock", "a.txt"});
  server.join();
  ::close(listening);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(received == table);
  EXPECT_TRUE(fs::is_socket(fs::symlink_status(socket_name)));
}

// The process's own descriptors, by the names the system gives them: the table goes to standard
// output (a pipe here), or standard error, as without -o. The names under /dev are those of a
// /dev of the test's own, in a mount namespace of its own, so that a tool that would replace them
// cannot touch the machine's; the others are links of the test's own to /proc/self/fd.
TEST(OutputsPosix, TheProcessDescriptorsAreWrittenStraightTo) {
  scratch_directory where;
  where.write("a.txt", sweep(3));
  const std::string table = table_of(where);
  fs::create_symlink("/proc/self/fd", where.path / "fd");
  fs::create_symlink("/proc/self/fd/1", where.path / "stdout");
  fs::create_symlink("/proc/self/fd/2", where.path / "stderr");
  run_options own_dev;
  own_dev.wrapper = in_private_mounts(
      "mount -t tmpfs tmpfs /dev && ln -s /proc/self/fd /dev/fd && ln -s /proc/self/fd/1 /dev/stdout && "
      "ln -s /proc/self/fd/2 /dev/stderr");
  struct descriptor_case {
    const char* name;
    bool in_own_dev;
    bool to_errors;
  };
  const descriptor_case cases[] = {
      {"fd/1", false, false},      {"stdout", false, false},   {"/proc/self/fd/1", false, false},
      {"stderr", false, true},     {"/dev/fd/1", true, false}, {"/dev/stdout", true, false},
      {"/dev/stderr", true, true},
  };
  for (const descriptor_case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.in_own_dev && own_dev.wrapper.empty()) continue;  // no mount namespace of the test's own here
    const tool_run run = run_with(where, {"-o", c.name, "a.txt"}, c.in_own_dev ? own_dev : run_options{});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_TRUE((c.to_errors ? run.errors : run.console) == table);
    EXPECT_EQ(c.to_errors ? run.console : run.errors, "");
    EXPECT_TRUE(fs::is_symlink(where.path / "stdout"));
    EXPECT_TRUE(fs::is_symlink(where.path / "stderr"));
  }
  EXPECT_EQ(names_in(where.path), (std::set<std::string>{"a.txt", "fd", "stderr", "stdout"}));
}

// Device nodes of the test's own, in a tmpfs that only the tool's mount namespace sees: the
// null device takes the table and stays a device; the full device refuses it with 61; a link to
// the null device is followed to it.
TEST(OutputsPosix, DevicesAreWrittenStraightToAndStayDevices) {
  scratch_directory where;
  where.write("a.txt", sweep(3));
  fs::create_directory(where.path / "devices");
  const std::string setup =
      "mount -t tmpfs tmpfs devices && mknod -m 666 devices/null c 1 3 && mknod -m 666 devices/full c 1 7 && "
      "ln -s null devices/link";
  const std::string afterwards = "stat -c %F devices/null devices/full devices/link > kinds";
  run_options options;
  options.wrapper = in_private_mounts(setup, afterwards);
  if (options.wrapper.empty()) GTEST_SKIP() << "no mount namespace of the test's own here";
  struct device_case {
    const char* name;
    int status;
    std::string errors;
  };
  const device_case cases[] = {
      {"devices/null", 0, ""},
      {"devices/link", 0, ""},
      {"devices/full", 61,
       "tornevix: devices/full: cannot write: the disk is full or the file size limit is reached (failure 61)\n"},
  };
  for (const device_case& c : cases) {
    SCOPED_TRACE(c.name);
    const tool_run run = run_with(where, {"-o", c.name, "a.txt"}, options);
    EXPECT_EQ(run.exit_status, c.status);
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(where.read("kinds"), "character special file\ncharacter special file\nsymbolic link\n");
  }
  EXPECT_EQ(names_in(where.path), (std::set<std::string>{"a.txt", "devices", "kinds"}));
}

// A symbolic link stays a link; the file it names, in another folder, is replaced there (and
// made, when the link names no file yet), and nothing is left beside either.
TEST(OutputsPosix, ASymbolicLinkStaysAndTheFileItNamesIsReplaced) {
  scratch_directory where;
  where.write("a.txt", sweep(3));
  const std::string table = table_of(where);
  fs::create_directory(where.path / "elsewhere");
  where.write("elsewhere/real.tsv", "old table\n");
  fs::create_symlink("elsewhere/real.tsv", where.path / "table.tsv");
  fs::create_symlink("table.tsv", where.path / "link-to-link.tsv");
  fs::create_symlink("elsewhere/new.tsv", where.path / "dangling.tsv");
  const std::pair<const char*, const char*> links[] = {
      {"table.tsv", "elsewhere/real.tsv"},
      {"link-to-link.tsv", "elsewhere/real.tsv"},
      {"dangling.tsv", "elsewhere/new.tsv"},
  };
  for (const auto& [name, named] : links) {
    SCOPED_TRACE(name);
    where.write("elsewhere/real.tsv", "old table\n");
    const tool_run run = run_with(where, {"-o", name, "a.txt"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(fs::is_symlink(where.path / name));
    EXPECT_TRUE(where.read(named) == table);
  }
  EXPECT_EQ(fs::read_symlink(where.path / "table.tsv"), "elsewhere/real.tsv");
  EXPECT_EQ(fs::read_symlink(where.path / "dangling.tsv"), "elsewhere/new.tsv");
  EXPECT_EQ(names_in(where.path / "elsewhere"), (std::set<std::string>{"new.tsv", "real.tsv"}));
  EXPECT_EQ(names_in(where.path),
            (std::set<std::string>{"a.txt", "dangling.tsv", "elsewhere", "link-to-link.tsv", "table.tsv"}));
}

// -o and --report naming one file in two spellings, whether it exists yet or not, are refused
// before anything is touched; two files of one folder are not.
TEST(OutputsPosix, OneFileInTwoSpellingsIsRefused) {
  scratch_directory where;
  where.write("a.txt", sweep(3));
  fs::create_directory(where.path / "sub");
  fs::create_directory_symlink("sub", where.path / "alias");
  fs::create_symlink("sub/x.tsv", where.path / "link.tsv");
  const std::vector<std::pair<std::string, std::string>> same = {
      {"x.tsv", "./x.tsv"},      {"sub/../x.tsv", "x.tsv"},     {"sub/x.tsv", "alias/x.tsv"},
      {"link.tsv", "sub/x.tsv"}, {"sub//x.tsv", "./sub/x.tsv"}, {where.path.string() + "/x.tsv", "x.tsv"},
  };
  for (const bool exists : {false, true}) {
    if (exists) {
      where.write("x.tsv", "old\n");
      where.write("sub/x.tsv", "old\n");
    }
    for (const auto& [output, report] : same) {
      SCOPED_TRACE(output + " and " + report + (exists ? ", existing" : ", new"));
      const tool_run run = run_with(where, {"-o", output, "--report=" + report, "a.txt"});
      EXPECT_EQ(run.exit_status, 2);
      EXPECT_EQ(run.errors, "tornevix: -o and --report name the same file: " + output + "\n");
    }
  }
  EXPECT_EQ(where.read("x.tsv"), "old\n");
  EXPECT_EQ(where.read("sub/x.tsv"), "old\n");
  EXPECT_EQ(names_in(where.path), (std::set<std::string>{"a.txt", "alias", "link.tsv", "sub", "x.tsv"}));
  const tool_run two = run_with(where, {"-o", "sub/x.tsv", "--report=sub/x.html", "a.txt"});
  EXPECT_EQ(two.exit_status, 0) << two.errors;
}

// Names as long as the folder takes (255 bytes here): the new file's own name stays within it;
// one byte more is told before any print-out is read.
TEST(OutputsPosix, NamesAsLongAsTheFolderTakes) {
  scratch_directory where;
  where.write("a.txt", sweep(3));
  const std::string table = table_of(where);
  for (const std::size_t length : {std::size_t{234}, std::size_t{245}, std::size_t{250}, std::size_t{255}}) {
    SCOPED_TRACE(length);
    const std::string name = std::string(length - 4, 'n') + ".tsv";
    where.write(name, "old table\n");
    const tool_run run = run_with(where, {"-o", name, "a.txt"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(where.read(name) == table);
    EXPECT_EQ(names_in(where.path), (std::set<std::string>{"a.txt", name}));
    fs::remove(where.path / name);
  }
  const std::string too_long(256, 'n');
  const tool_run run = run_with(where, {"-o", too_long, "a.txt", "missing.txt"});
  EXPECT_EQ(run.exit_status, 51);
  EXPECT_EQ(run.errors, "tornevix: " + too_long + ": cannot create: the file name is too long (failure 51)\n");
}

// Without /proc (a tmpfs over it, in a mount namespace of the test's own) the new file is named
// another way; and where it cannot be named by its descriptor either (linkat refused), it has a
// name of its own from the start. The table is the same and nothing is left beside it.
TEST(OutputsPosix, WithoutProcTheNewFileIsStillNamed) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's runtime reads /proc, and says so on standard error without it";
#endif
  scratch_directory where;
  where.write("a.txt", sweep(3));
  const std::string table = table_of(where);
  run_options no_proc;
  no_proc.wrapper = in_private_mounts("mount -t tmpfs tmpfs /proc");
  if (no_proc.wrapper.empty()) GTEST_SKIP() << "no mount namespace of the test's own here";
  const std::vector<std::string> refused_link = with_faults({"inject=linkat:error=EPERM"});
  std::vector<std::pair<std::string, run_options>> ways = {{"no /proc", no_proc}};
  if (!refused_link.empty()) {
    run_options neither = no_proc;
    neither.wrapper.insert(neither.wrapper.end(), refused_link.begin(), refused_link.end());
    ways.emplace_back("no /proc, linkat refused", neither);
  }
  for (const auto& [what, options] : ways) {
    SCOPED_TRACE(what);
    where.write("table.tsv", "old table\n");
    const tool_run run = run_with(where, {"-o", "table.tsv", "a.txt"}, options);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(where.read("table.tsv") == table);
    EXPECT_EQ(names_in(where.path), (std::set<std::string>{"a.txt", "table.tsv"}));
  }
}

// The folder the run walks is walked before the new files are made: where they have names of
// their own from the start, the walk never meets them, and the table is the folder's alone.
TEST(OutputsPosix, ANamedNewFileIsNotMetByTheWalk) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's runtime reads /proc, and says so on standard error without it";
#endif
  const std::vector<std::string> refused_link = with_faults({"inject=linkat:error=EPERM"});
  run_options named;
  named.wrapper = in_private_mounts("mount -t tmpfs tmpfs /proc");
  if (refused_link.empty() || named.wrapper.empty()) GTEST_SKIP() << "no mount namespace or no strace here";
  named.wrapper.insert(named.wrapper.end(), refused_link.begin(), refused_link.end());
  scratch_directory where;
  fs::create_directory(where.path / "runs");
  where.write("runs/a.txt", sweep(3));
  const std::string table = run_with(where, {"runs"}).console;
  const tool_run run = run_with(where, {"-o", "runs/table.tsv", "--report=runs/page.html", "runs"}, named);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(where.read("runs/table.tsv") == table);
  EXPECT_EQ(names_in(where.path / "runs"), (std::set<std::string>{"a.txt", "page.html", "table.tsv"}));
}

// Whether `name` is table.tsv's new file under its name of its own: table.tsv.tornevix-N.
bool is_named_new_file(const std::string& name) {
  const std::string start = "table.tsv.tornevix-";
  return name.size() > start.size() && name.compare(0, start.size(), start) == 0 &&
         name.find_first_not_of("0123456789", start.size()) == std::string::npos;
}

// Where the new file has a name of its own while the run writes it (no /proc, and no linking by
// descriptor: the way of file systems without unnamed files), a kill that the run cannot act on
// (SIGKILL) leaves it beside the old file, under the name docs/internals.md gives,
// FILE.tornevix-N; the old file is whole.
TEST(OutputsPosix, AKilledRunLeavesANamedNewFileUnderItsPattern) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's runtime reads /proc, and says so on standard error without it";
#endif
  const std::vector<std::string> refused_link = with_faults({"inject=linkat:error=EPERM"});
  std::vector<std::string> no_proc = in_private_mounts("mount -t tmpfs tmpfs /proc");
  if (refused_link.empty() || no_proc.empty()) GTEST_SKIP() << "no mount namespace or no strace here";
  scratch_directory where;
  where.write("table.tsv", "old table\n");
  ASSERT_EQ(::mkfifo((where.path / "slow.txt").c_str(), 0600), 0);
  const int feed = ::open((where.path / "slow.txt").c_str(), O_RDWR);  // a writer that never ends
  ASSERT_GE(feed, 0);
  const std::string half = sweep(5);
  ASSERT_EQ(::write(feed, half.data(), half.size()), static_cast<ssize_t>(half.size()));
  run_options options;
  options.wrapper = no_proc;
  options.wrapper.insert(options.wrapper.end(), refused_link.begin(), refused_link.end());
  options.arguments = {"-o", "table.tsv", "slow.txt"};
  const started_tool started = start_tool(where, options);  // the shell of the namespace
  bool named = false;
  for (int tries = 0; tries < 1000 && !named; ++tries) {
    for (const std::string& name : names_in(where.path)) named = named || is_named_new_file(name);
    if (!named) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The tool waits in its read of the FIFO now: the shell's child is strace, whose child it is.
  const pid_t tracer = child_of(started.pid);
  const pid_t tool = tracer > 0 ? child_of(tracer) : -1;
  if (tool > 0) ::kill(tool, SIGKILL);
  const tool_run run = finish_tool(started, where);
  ::close(feed);
  ASSERT_GT(tool, 0);
  EXPECT_TRUE(named) << "no new file with a name of its own while the run wrote it";
  EXPECT_EQ(run.exit_status, 128 + SIGKILL);
  EXPECT_TRUE(where.read("table.tsv") == "old table\n");
  std::set<std::string> left = names_in(where.path);
  left.erase("slow.txt");
  left.erase("table.tsv");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(is_named_new_file(*left.begin())) << *left.begin();
}

// A commit of the table and the page is of both or neither: a page that cannot be written
// leaves the old table (and the old page), and a page that cannot take its old file's place
// after the table took its own puts the old table back.
TEST(OutputsPosix, TheTableAndThePageAreCommittedTogetherOrNotAtAll) {
  if (tool_runs_under_emulator()) GTEST_SKIP() << "the limit would be the emulator's";
  scratch_directory where;
  where.write("a.txt", sweep(40));
  where.write("table.tsv", "old table\n");
  where.write("page.html", "old page\n");
  const std::set<std::string> before = names_in(where.path);

  run_options small_files;  // the table is smaller than the limit, the page is not
  small_files.file_size_limit = 16 * 1024;
  ASSERT_LT(table_of(where).size(), 16u * 1024);
  const tool_run page_too_big = run_with(where, {"-o", "table.tsv", "--report=page.html", "a.txt"}, small_files);
  EXPECT_EQ(page_too_big.exit_status, 61);
  EXPECT_EQ(
      page_too_big.errors,
      "tornevix: page.html: cannot write: the disk is full or the file size limit is reached (failure 61)\n");
  EXPECT_TRUE(where.read("table.tsv") == "old table\n");
  EXPECT_TRUE(where.read("page.html") == "old page\n");
  EXPECT_EQ(names_in(where.path), before);

  run_options second_rename_refused;
  second_rename_refused.wrapper = with_faults({"inject=rename:error=EACCES:when=2"});
  if (second_rename_refused.wrapper.empty()) return;  // strace cannot inject faults here
  const tool_run refused =
      run_with(where, {"-o", "table.tsv", "--report=page.html", "a.txt"}, second_rename_refused);
  EXPECT_EQ(refused.exit_status, 75);
  EXPECT_EQ(refused.errors, "tornevix: page.html: cannot write: permission denied (failure 75)\n");
  EXPECT_TRUE(where.read("table.tsv") == "old table\n");
  EXPECT_TRUE(where.read("page.html") == "old page\n");
  EXPECT_EQ(names_in(where.path), before);
}

// Run as root, the new file keeps the old one's owner and group, and its mode without the
// set-user-ID and set-group-ID bits.
TEST(OutputsPosix, TheNewFileKeepsTheOwnerAndDropsTheSetIdBits) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  scratch_directory where;
  where.write("a.txt", sweep(3));
  where.write("table.tsv", "old table\n");
  ASSERT_EQ(::chown((where.path / "table.tsv").c_str(), 1234, 1234), 0);
  ASSERT_EQ(::chmod((where.path / "table.tsv").c_str(), 06755), 0);
  const tool_run run = run_with(where, {"-o", "table.tsv", "a.txt"});
  EXPECT_EQ(run.exit_status, 0);
  struct stat status {};
  ASSERT_EQ(::stat((where.path / "table.tsv").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 1234u);
  EXPECT_EQ(status.st_gid, 1234u);
  EXPECT_EQ(status.st_mode & 07777, 0755u);
  EXPECT_NE(where.read("table.tsv"), "old table\n");
}

// A link that another user made in a sticky folder open to every user (as /tmp is) is not
// followed, whatever fs.protected_symlinks is set to here: the output is refused as the system
// refuses to open through such a link, before any print-out is read, and the file it names is
// untouched. A link of the tool's user, or of the folder's owner, is followed there, and any link
// in a folder that is not both sticky and open to all. Every link of a chain is held to the rule.
TEST(OutputsPosix, AnotherUsersLinkInASharedStickyFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a link to another user";
  constexpr uid_t other = 1234;
  constexpr uid_t nobody = 65534;  // the user of an unprivileged run
  scratch_directory where;
  where.write("a.txt", sweep(3));
  const std::string table = table_of(where);
  // The run as nobody replaces real.tsv through a new file beside it: the folder is open to all.
  fs::permissions(where.path, fs::perms::all);
  const auto folder = [&](const char* name, fs::perms mode, uid_t owner) {
    fs::create_directory(where.path / name);
    fs::permissions(where.path / name, mode);
    ASSERT_EQ(::chown((where.path / name).c_str(), owner, owner), 0);
  };
  folder("shared", fs::perms::all | fs::perms::sticky_bit, 0);
  folder("theirs", fs::perms::all | fs::perms::sticky_bit, other);
  folder("open", fs::perms::all, 0);  // not sticky
  constexpr fs::perms not_open_to_all = fs::perms::all & ~fs::perms::others_write;
  folder("sticky", not_open_to_all | fs::perms::sticky_bit, 0);
  const auto link = [&](const std::string& name, const std::string& to, uid_t owner) {
    fs::create_symlink(to, where.path / name);
    ASSERT_EQ(::lchown((where.path / name).c_str(), owner, owner), 0);
  };
  link("shared/others.tsv", "../real.tsv", other);
  link("shared/mine.tsv", "../real.tsv", 0);
  link("shared/nobodys.tsv", "../real.tsv", nobody);
  link("shared/others.html", "../real.html", other);
  link("shared/mine-to-others.tsv", "others.tsv", 0);
  link("theirs/owners.tsv", "../real.tsv", other);
  link("open/others.tsv", "../real.tsv", other);
  link("open/to-shared.tsv", "../shared/others.tsv", other);
  link("sticky/others.tsv", "../real.tsv", other);
  const std::set<std::string> shared_names = names_in(where.path / "shared");

  struct link_case {
    std::string name;  // the link's name: given to --report when it ends in .html, else to -o
    bool unprivileged;
    bool followed;
  };
  const link_case cases[] = {
      {"shared/others.tsv", false, false},         {"shared/others.html", false, false},
      {"shared/mine-to-others.tsv", false, false}, {"open/to-shared.tsv", false, false},
      {"shared/others.tsv", true, false},          {"shared/mine.tsv", false, true},
      {"shared/nobodys.tsv", true, true},          {"shared/mine.tsv", true, true},
      {"theirs/owners.tsv", false, true},          {"open/others.tsv", false, true},
      {"sticky/others.tsv", false, true},
  };
  for (const link_case& c : cases) {
    SCOPED_TRACE(c.name + (c.unprivileged ? " as nobody" : ""));
    where.write("real.tsv", "old table\n");
    where.write("real.html", "old page\n");
    const bool page = c.name.ends_with(".html");
    run_options options;
    options.unprivileged = c.unprivileged;
    const tool_run run = run_with(where,
                                  page ? std::vector<std::string>{"--report=" + c.name, "a.txt"}
                                       : std::vector<std::string>{"-o", c.name, "a.txt", "nosuch.txt"},
                                  options);
    if (c.followed) {
      EXPECT_EQ(run.exit_status, 53);  // nosuch.txt's
      EXPECT_EQ(run.errors, "tornevix: nosuch.txt: cannot open: no such file or directory (failure 53)\n");
      EXPECT_TRUE(where.read("real.tsv") == table);
    } else {
      EXPECT_EQ(run.exit_status, 75);
      EXPECT_EQ(run.errors, "tornevix: " + c.name + ": cannot create: permission denied (failure 75)\n");
      EXPECT_EQ(run.console, "");
      EXPECT_TRUE(where.read("real.tsv") == "old table\n");
      EXPECT_TRUE(where.read("real.html") == "old page\n");
    }
    EXPECT_EQ(names_in(where.path),
              (std::set<std::string>{"a.txt", "open", "real.html", "real.tsv", "shared", "sticky", "theirs"}));
    EXPECT_EQ(names_in(where.path / "shared"), shared_names);
    EXPECT_EQ(fs::read_symlink(where.path / "shared/others.tsv"), "../real.tsv");
  }
}

// A folder of -o that does not exist is told before any print-out is read: no failure of a
// print-out is told, and the status is the folder's.
TEST(OutputsPosix, AnOutputThatCannotBeMadeIsToldBeforeReading) {
  scratch_directory where;
  where.write("a.txt", sweep(3));
  // A folder that does not exist is refused with the command line's words; nosuch.txt is not
  // even opened.
  const tool_run run = run_with(where, {"-o", "missing/table.tsv", "a.txt", "nosuch.txt"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.errors, "tornevix: -o names a file in a folder that does not exist: missing/table.tsv\n");
}

// A loop of symbolic links, and a name longer than a folder takes, have words of their own.
TEST(OutputsPosix, LoopsOfLinksAndNamesTooLongHaveWordsOfTheirOwn) {
  scratch_directory where;
  where.write("a.txt", sweep(3));
  fs::create_symlink("loop2", where.path / "loop1");
  fs::create_symlink("loop1", where.path / "loop2");
  const std::string too_long(300, 'n');
  const tool_run inputs = run_with(where, {"loop1", too_long, "a.txt"});
  EXPECT_EQ(inputs.exit_status, 51);
  EXPECT_EQ(inputs.errors,
            "tornevix: loop1: cannot open: too many levels of symbolic links (failure 51)\n"
            "tornevix: " +
                too_long + ": cannot open: the file name is too long (failure 51)\n");
  const tool_run output = run_with(where, {"-o", "loop1", "a.txt"});
  EXPECT_EQ(output.exit_status, 51);
  EXPECT_EQ(output.errors, "tornevix: loop1: cannot create: too many levels of symbolic links (failure 51)\n");
}

}  // namespace
}  // namespace tornevix::testing
