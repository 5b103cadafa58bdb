// kaldo end to end where reading ahead could show: its outcome is that of a
// strictly sequential run, which reads each risk report as it is in its
// turn, needs no thread and holds no more of a file than the rows it uses.
//  - A risk report that kaldo could not read ahead, readable in its turn.
//  - A risk report rewritten ahead of its turn with content of the same size
//    and its time of writing put back, as `cp -p` does.
//  - A process that may start no thread.
//  - A risk report with a 3 GB tail after its last data row, under an
//    address-space limit.
// kaldo runs as user nobody where rights or the process limit must bite
// (the test needs root to drop to that user), and is held at its first
// concentration report by a named pipe while the test changes a later risk
// report. Linux only.
#include <gtest/gtest.h>

#ifndef _WIN32

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/batch/e2e/e2e_faults.h"
#include "tests/batch/e2e/e2e_folders.h"
#include "tests/batch/e2e/e2e_process.h"

namespace torva::batch::e2e {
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
  // must end as a sequential run of the risk reports as changed ends, and the
  // pipe receive what it writes to a_parent.txt.
  void expect_sequential_run_despite(const fs::path& folder,
                                     void (*change)(const fs::path& folder)) {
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
    Reports expected = clean_reports(folder);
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
}  // namespace torva::batch::e2e

#endif
