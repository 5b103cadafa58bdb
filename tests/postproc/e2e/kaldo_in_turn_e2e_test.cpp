// kaldo end to end where reading ahead could show: its outcome is that of a
// strictly sequential run, which reads each risk report as it is in its
// turn, needs no thread and holds no more of a file than the rows it uses.
//  - A risk report that kaldo could not read ahead, readable in its turn.
//  - A risk report rewritten ahead of its turn with content of the same size
//    and its time of writing put back, as `cp -p` does.
//  - A risk report whose bytes land ahead of its turn from a write call
//    that began before kaldo did (the system sets the times as it begins).
//  - A risk report changed through a shared memory mapping, whose times
//    show the change late.
//  - A risk report replaced by a named pipe with a writer waiting at it.
//  - A process that may start no thread, and one that may open few files.
//  - A risk report with a 3 GB tail after its last data row, under an
//    address-space limit.
// kaldo runs as user nobody where rights or the process limit must bite
// (the test needs root to drop to that user), and is held at its first
// concentration report by a named pipe while the test changes a later risk
// report. Linux only.
#include <gtest/gtest.h>

#ifndef _WIN32

#include <fcntl.h>
#include <linux/userfaultfd.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_faults.h"
#include "tests/e2e/e2e_folders.h"
#include "tests/e2e/e2e_process.h"
#include "tools/water_model_reports.h"

namespace torva::e2e {
namespace {

using namespace std::chrono_literals;
using Reports = std::map<std::string, std::string>;

constexpr const char* kSetpriv = "/usr/bin/setpriv";
constexpr const char* kPrlimit = "/usr/bin/prlimit";
constexpr int kNobody = 65534;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The words that start kaldo as user nobody, without root's rights.
std::vector<std::string> as_nobody() {
  return {"--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody),
          "--clear-groups"};
}

// The run name of the n-th (1 to 999) risk report of a series: "r001" and
// so on.
std::string numbered(std::string prefix, int n) {
  prefix.append(std::to_string(1000 + n), 1);
  return prefix;
}

// The states of the process's threads ("R", "S", "D", ...) and the kernel
// function each one waits in, from /proc; empty once it has ended.
struct ThreadState {
  char state;
  std::string waits_in;
};
std::vector<ThreadState> threads_of(std::intptr_t pid) {
  std::vector<ThreadState> threads;
  std::error_code ec;
  const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : fs::directory_iterator(tasks, ec)) {
    const std::string stat = read_file(task.path() / "stat");
    const std::size_t after_name = stat.rfind(") ");
    if (after_name == std::string::npos) continue;
    threads.push_back({stat[after_name + 2], read_file(task.path() / "wchan")});
  }
  return threads;
}

// True once the program waits at the open of a named pipe with every other
// thread asleep as well, unchanged over a few looks: its worker threads have
// done what they could ahead. False when that does not come within a minute.
bool held_at_pipe_with_workers_idle(std::intptr_t pid) {
  int calm_looks = 0;
  for (const auto end = std::chrono::steady_clock::now() + 60s;
       std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(10ms)) {
    const std::vector<ThreadState> threads = threads_of(pid);
    bool at_pipe = false;
    bool all_asleep = threads.size() > 1;
    for (const ThreadState& t : threads) {
      at_pipe = at_pipe || t.waits_in == "wait_for_partner" || t.waits_in == "fifo_open" ||
                t.waits_in == "pipe_wait";
      all_asleep = all_asleep && t.state == 'S';
    }
    calm_looks = at_pipe && all_asleep ? calm_looks + 1 : 0;
    if (calm_looks == 10) return true;
  }
  return false;
}

// One write call that puts `bytes` at the start of a file and waits, after
// it has begun, until release(): its source is memory that userfaultfd
// holds back. The system sets the file's times as the call begins; the
// bytes land when it goes on. Needs userfaultfd and the right to handle
// the kernel's own faults (root).
class StalledWrite {
 public:
  StalledWrite(const fs::path& file, std::string bytes) : bytes_(std::move(bytes)) {
    const long page = sysconf(_SC_PAGESIZE);
    length_ = (bytes_.size() + page - 1) / page * page;
    faults_ = static_cast<int>(syscall(SYS_userfaultfd, O_CLOEXEC));
    if (faults_ < 0) return;
    uffdio_api api{};
    api.api = UFFD_API;
    source_ = mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    uffdio_register range{};
    range.range = {reinterpret_cast<std::uintptr_t>(source_), length_};
    range.mode = UFFDIO_REGISTER_MODE_MISSING;
    file_ = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (ioctl(faults_, UFFDIO_API, &api) != 0 || source_ == MAP_FAILED || file_ < 0 ||
        ioctl(faults_, UFFDIO_REGISTER, &range) != 0) {
      return;
    }
    writer_ = std::thread([this] { written_ = pwrite(file_, source_, bytes_.size(), 0); });
    uffd_msg message{};
    waiting_ = read(faults_, &message, sizeof message) == sizeof message &&
               message.event == UFFD_EVENT_PAGEFAULT;
  }
  ~StalledWrite() {
    release();
    if (source_ != MAP_FAILED && source_ != nullptr) munmap(source_, length_);
    if (file_ >= 0) ::close(file_);
    if (faults_ >= 0) ::close(faults_);
  }
  StalledWrite(const StalledWrite&) = delete;
  StalledWrite& operator=(const StalledWrite&) = delete;

  // True once the write call has begun and waits for its bytes.
  bool waiting() const { return waiting_; }
  // Lets the bytes land and waits for the call's end; true when all were
  // written.
  bool release() {
    if (writer_.joinable()) {
      std::string whole_pages = bytes_;
      whole_pages.resize(length_);
      uffdio_copy copy{};
      copy.dst = reinterpret_cast<std::uintptr_t>(source_);
      copy.src = reinterpret_cast<std::uintptr_t>(whole_pages.data());
      copy.len = length_;
      ioctl(faults_, UFFDIO_COPY, &copy);
      writer_.join();
    }
    return written_ == static_cast<ssize_t>(bytes_.size());
  }

 private:
  std::string bytes_;
  std::size_t length_ = 0;
  int faults_ = -1;
  int file_ = -1;
  void* source_ = nullptr;
  std::thread writer_;
  ssize_t written_ = -1;
  bool waiting_ = false;
};

// A named pipe in place of a file, with a writer that waits at its open and
// then writes `bytes` and closes it. The writer is let go at the end if
// no reader came.
class WaitingPipeWriter {
 public:
  WaitingPipeWriter(const fs::path& path, std::string bytes) : path_(path) {
    fs::remove(path);
    made_ = make_pipe(path);
    if (!made_) return;
    fs::permissions(path, fs::perms::all, fs::perm_options::add);
    writer_ = std::thread([this, text = std::move(bytes)] {
      // A reader that stops early makes the rest fail with EPIPE; the
      // signal stays blocked on this thread.
      sigset_t pipe_signal;
      sigemptyset(&pipe_signal);
      sigaddset(&pipe_signal, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
      const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) return;
      for (std::size_t done = 0; done < text.size();) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written <= 0) break;
        done += static_cast<std::size_t>(written);
      }
      ::close(fd);
    });
  }
  ~WaitingPipeWriter() {
    if (!writer_.joinable()) return;
    const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer_.join();
    if (reader >= 0) ::close(reader);
  }
  WaitingPipeWriter(const WaitingPipeWriter&) = delete;
  WaitingPipeWriter& operator=(const WaitingPipeWriter&) = delete;

  bool made() const { return made_; }

 private:
  fs::path path_;
  bool made_ = false;
  std::thread writer_;
};

class KaldoInTurn : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* run : {"a", "b", "c"}) make_risk_report(temp_.path(), run, temp_);
  }

  // Rights and limits do not stop root: kaldo runs as nobody.
  static bool can_drop_to_nobody() {
    return geteuid() == 0 && fs::exists(kSetpriv) && fs::exists(kPrlimit);
  }

  // A new run folder holding a.rzk, b.rzk and c.rzk, all owned by nobody.
  fs::path new_run_folder() {
    const fs::path folder = temp_.folder("run " + std::to_string(++folders_));
    for (const char* run : {"a", "b", "c"}) {
      const std::string name = std::string(run) + ".rzk";
      fs::copy_file(temp_.path() / (std::string(run) + ".RZK"), folder / name);
      give_to_nobody(folder / name);
    }
    give_to_nobody(folder);
    return folder;
  }
  static void give_to_nobody(const fs::path& path) {
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path;
  }

  // What kaldo writes for the risk reports of the folder, as they are now,
  // when nothing gets in its way.
  Reports clean_reports(const fs::path& folder) { return kaldo_reports_for(folder, temp_); }

  fs::path stderr_file() const { return temp_.path() / "kaldo stderr.txt"; }

  // kaldo as nobody, held at a.rzk's parent report, a named pipe, until the
  // test has made its change with every worker idle; then let go. The run
  // must end as a sequential run of the risk reports as changed ends
  // (`expected` when given, as they were then), and the pipe receive what it
  // writes to a_parent.txt.
  void expect_sequential_run_despite(const fs::path& folder,
                                     const std::function<void(const fs::path&)>& change,
                                     const Reports* expected_reports = nullptr) {
    const fs::path pipe = folder / "a_parent.txt";
    ASSERT_TRUE(make_pipe(pipe));
    fs::permissions(pipe, fs::perms::all, fs::perm_options::add);
    std::vector<std::string> words = as_nobody();
    words.push_back(kaldo_program().string());
    std::string first_report;
    {
      Process kaldo(kSetpriv, words, folder, stderr_file());
      ASSERT_TRUE(kaldo.started());
      EXPECT_TRUE(held_at_pipe_with_workers_idle(kaldo.id()));
      change(folder);
      const PipeReader reader(pipe);
      ASSERT_TRUE(reader.open());
      ASSERT_TRUE(kaldo.wait(60s));
      EXPECT_EQ(kaldo.exit_status(), 0);
      first_report = reader.read_available();
    }
    fs::remove(pipe);
    EXPECT_EQ(diagnostics_text(stderr_file()), "");
    Reports expected = expected_reports != nullptr ? *expected_reports : clean_reports(folder);
    EXPECT_TRUE(first_report == expected.at("a_parent.txt"));
    expected.erase("a_parent.txt");
    EXPECT_EQ(snapshot_difference(concentration_reports(folder), expected), "");
  }

  TemporaryFolderNotEntered temp_;
  int folders_ = 0;
};

// A risk report that nobody may read while kaldo's workers read ahead, and
// that is readable in its turn: a sequential run reads it and writes its
// reports.
TEST_F(KaldoInTurn, RiskReportUnreadableAheadIsReadInItsTurn) {
  if (!can_drop_to_nobody()) GTEST_SKIP() << "needs root, setpriv and prlimit to run as nobody";
  const fs::path folder = new_run_folder();
  fs::permissions(folder / "c.rzk", fs::perms::none);
  expect_sequential_run_despite(folder, [](const fs::path& f) {
    fs::permissions(f / "c.rzk",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  });
}

// A risk report rewritten ahead of its turn with other content of the same
// size, its time of writing put back: its reports come from what it holds
// in its turn.
TEST_F(KaldoInTurn, RiskReportRewrittenAheadIsReadInItsTurn) {
  if (!can_drop_to_nobody()) GTEST_SKIP() << "needs root, setpriv and prlimit to run as nobody";
  const fs::path folder = new_run_folder();
  ASSERT_EQ(fs::file_size(folder / "b.rzk"), fs::file_size(folder / "c.rzk"));
  ASSERT_NE(read_file(folder / "b.rzk"), read_file(folder / "c.rzk"));
  expect_sequential_run_despite(folder, [](const fs::path& f) {
    const auto written = fs::last_write_time(f / "b.rzk");
    const std::string other = read_file(f / "c.rzk");
    std::fstream b(f / "b.rzk", std::ios::in | std::ios::out | std::ios::binary);
    b.write(other.data(), static_cast<std::streamsize>(other.size()));
    b.close();
    fs::last_write_time(f / "b.rzk", written);
  });
}

// A write call of b.rzk that began before kaldo and lands other bytes of
// the same size once kaldo has read ahead, while b's times stay those of
// the call's beginning: b's reports come from the bytes of its turn.
TEST_F(KaldoInTurn, BytesOfAWriteUnderWayLandAfterTheReadingAhead) {
  if (!can_drop_to_nobody()) GTEST_SKIP() << "needs root, setpriv and prlimit to run as nobody";
  const fs::path folder = new_run_folder();
  ASSERT_EQ(fs::file_size(folder / "b.rzk"), fs::file_size(folder / "c.rzk"));
  StalledWrite write(folder / "b.rzk", read_file(folder / "c.rzk"));
  if (!write.waiting()) GTEST_SKIP() << "needs userfaultfd for the kernel's faults (root)";
  // Times well behind kaldo's start, as a file's that no longer changes.
  std::this_thread::sleep_for(200ms);
  expect_sequential_run_despite(folder,
                                [&write](const fs::path&) { ASSERT_TRUE(write.release()); });
}

// b.rzk changed through a shared memory mapping, each page written once
// before kaldo starts and again, with other bytes, once it has read ahead:
// the second change shows in the file's times only later, its bytes at
// once.
TEST_F(KaldoInTurn, ChangeThroughASharedMappingShows) {
  if (!can_drop_to_nobody()) GTEST_SKIP() << "needs root, setpriv and prlimit to run as nobody";
  const fs::path folder = new_run_folder();
  const std::string other = read_file(folder / "c.rzk");
  const std::size_t size = fs::file_size(folder / "b.rzk");
  ASSERT_EQ(size, other.size());
  const int fd = ::open((folder / "b.rzk").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  ASSERT_NE(map, MAP_FAILED);
  char* bytes = static_cast<char*>(map);
  volatile char* const written = bytes;
  for (std::size_t at = 0; at < size; at += 512) written[at] = written[at];  // each page writable
  std::this_thread::sleep_for(200ms);
  expect_sequential_run_despite(folder,
                                [&](const fs::path&) { std::memcpy(bytes, other.data(), size); });
  munmap(map, size);
}

// z.rzk, listed last, replaced by a named pipe at which a writer of its
// bytes waits while kaldo is held at its first report, with more risk
// reports before z than it reads ahead: kaldo opens the pipe in z's turn
// alone, as a sequential run does, and reads it.
TEST_F(KaldoInTurn, NamedPipeWithAWaitingWriterIsReadInItsTurn) {
  if (!can_drop_to_nobody()) GTEST_SKIP() << "needs root, setpriv and prlimit to run as nobody";
  const fs::path folder = new_run_folder();
  for (int r = 1; r <= 70; ++r) {
    const fs::path name = folder / (numbered("m", r) + ".rzk");
    write_file(name, tools::risk_report_text("m", 1, 2));
    give_to_nobody(name);
  }
  fs::copy_file(folder / "b.rzk", folder / "z.rzk");
  give_to_nobody(folder / "z.rzk");
  const Reports expected = clean_reports(folder);
  std::optional<WaitingPipeWriter> writer;
  expect_sequential_run_despite(
      folder,
      [&writer](const fs::path& f) {
        writer.emplace(f / "z.rzk", read_file(f / "b.rzk"));
        ASSERT_TRUE(writer->made());
      },
      &expected);
}

// 200 two-chemical risk reports under limits of open files from one that
// lets no report be written to one that is no limit for a run without
// threads: with threads the run ends as it does without, whatever the
// workers hold when the run opens its own files. (A limit that leaves the
// tests' sanitizers too few files of their own is tried in release builds.)
TEST_F(KaldoInTurn, LimitOfOpenFilesBitesAsWithoutThreads) {
  if (!can_drop_to_nobody()) GTEST_SKIP() << "needs root, setpriv and prlimit to run as nobody";
  if (kAddressSanitizer) GTEST_SKIP() << "the sanitizers' run-time needs open files of its own";
  const auto new_folder = [this](const std::string& name) {
    const fs::path folder = temp_.folder(name);
    for (int r = 1; r <= 200; ++r) {
      const std::string run = numbered("r", r);
      write_file(folder / (run + ".rzk"), tools::risk_report_text(run, 2, 20));
      give_to_nobody(folder / (run + ".rzk"));
    }
    give_to_nobody(folder);
    return folder;
  };
  struct Outcome {
    int status;
    std::string diagnostics;
    Reports reports;
  };
  int runs = 0;
  const auto run = [&](int limit, bool threads) {
    const fs::path folder = new_folder("run " + std::to_string(++runs));
    std::vector<std::string> words = as_nobody();
    words.insert(words.end(), {kPrlimit, "--nofile=" + std::to_string(limit)});
    if (!threads) words.push_back("--nproc=1");
    words.push_back("--");
    if (kAddressSanitizer)
      words.insert(words.end(), {"/usr/bin/env", "ASAN_OPTIONS=detect_leaks=0"});
    words.push_back(kaldo_program().string());
    const int status = exit_status_of_run(kSetpriv, words, folder, 120s, stderr_file());
    return Outcome{status, diagnostics_text(stderr_file()), concentration_reports(folder)};
  };
  bool some_limit_bit = false;
  for (const int limit : {6, 7, 8, 12}) {
    const Outcome without = run(limit, false);
    // The workers' timing varies: a few runs with them.
    for (int again = 0; again < 5; ++again) {
      const Outcome with = run(limit, true);
      EXPECT_EQ(with.status, without.status) << limit;
      EXPECT_EQ(with.diagnostics, without.diagnostics) << limit;
      EXPECT_EQ(snapshot_difference(with.reports, without.reports), "") << limit;
    }
    some_limit_bit = some_limit_bit || !without.diagnostics.empty();
    if (limit == 12) {
      EXPECT_EQ(without.reports.size(), 401u);  // two each, and the trace file
    }
  }
  EXPECT_TRUE(some_limit_bit);
}

// As nobody under a limit of one process, no thread can be started (kaldo
// itself is the one process, whatever else nobody runs): the run is the
// sequential one.
TEST_F(KaldoInTurn, NoThreadCanBeStarted) {
  if (!can_drop_to_nobody()) GTEST_SKIP() << "needs root, setpriv and prlimit to run as nobody";
  const fs::path folder = new_run_folder();
  std::vector<std::string> words = as_nobody();
  words.insert(words.end(), {kPrlimit, "--nproc=1", "--"});
  // LeakSanitizer's check at the end needs a thread of its own.
  if (kAddressSanitizer) words.insert(words.end(), {"/usr/bin/env", "ASAN_OPTIONS=detect_leaks=0"});
  words.push_back(kaldo_program().string());
  EXPECT_EQ(exit_status_of_run(kSetpriv, words, folder, 60s, stderr_file()), 0);
  EXPECT_EQ(diagnostics_text(stderr_file()), "");
  EXPECT_EQ(snapshot_difference(concentration_reports(folder), clean_reports(folder)), "");
}

// A risk report whose last data row is followed by 3 GB (a sparse file),
// under an address-space limit of 1 GB: the tail is never read or held.
// AddressSanitizer's shadow memory needs more address space than that.
TEST_F(KaldoInTurn, TailAfterTheLastDataRowIsNotRead) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address-space limit cannot hold AddressSanitizer";
  if (!fs::exists(kPrlimit)) GTEST_SKIP() << "needs prlimit";
  const fs::path folder = temp_.folder("long tail");
  for (const char* run : {"a", "b"}) {
    fs::copy_file(temp_.path() / (std::string(run) + ".RZK"), folder / (std::string(run) + ".rzk"));
  }
  const Reports expected = clean_reports(folder);
  fs::resize_file(folder / "a.rzk", std::uintmax_t{3} << 30);
  const std::vector<std::string> words = {"--as=" + std::to_string(1u << 30), "--",
                                          kaldo_program().string()};
  EXPECT_EQ(exit_status_of_run(kPrlimit, words, folder, 120s, stderr_file()), 0);
  EXPECT_EQ(diagnostics_text(stderr_file()), "");
  EXPECT_EQ(snapshot_difference(concentration_reports(folder), expected), "");
}

}  // namespace
}  // namespace torva::e2e

#endif
