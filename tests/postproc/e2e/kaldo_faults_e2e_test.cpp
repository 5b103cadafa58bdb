// kaldo end to end on run folders with a fault put in its way: a report path
// taken by a folder or sent to a full device, a risk report that is a
// dangling link, held by another program or removed after the listing, and
// names with blanks, quotes, semicolons, dollar signs and non-ASCII bytes.
// Each case shows the exit status, the diagnostic line, which reports are
// whole and which hold their header alone, that the risk reports are
// unchanged and that nothing appears beside the run folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "postproc/run_loop.h"
#include "tests/e2e/e2e_faults.h"
#include "tests/e2e/e2e_folders.h"
#include "tests/e2e/e2e_process.h"
#include "tests/postproc/risk_report_text.h"

namespace torva::e2e {
namespace {

using namespace std::chrono_literals;

using Reports = std::map<std::string, std::string>;

// The five header lines of a concentration report.
std::string header_of(const std::string& report) {
  std::size_t end = 0;
  for (int line = 0; line < 5; ++line) end = report.find("\r\n", end) + 2;
  return report.substr(0, end);
}

std::string cannot(const std::string& what, int error) {
  return "kaldo: cannot " + what + ": " + std::strerror(error) + "\n";
}

class KaldoFaults : public ::testing::Test {
 protected:
  // Three risk reports of the water model stand-in, two chemicals and 30
  // years each: A, B and C, read in this order.
  void SetUp() override {
    sources_ = temp_.folder("risk reports");
    for (const char* run : {"A", "B", "C"}) make_risk_report(sources_, run, temp_);
  }

  // A new run folder "run" holding A, B and C, in a parent folder of its own.
  fs::path new_run_folder() {
    const fs::path folder = temp_.folder("parent-" + std::to_string(++folders_)) / "run";
    fs::create_directory(folder);
    for (const auto& entry : fs::directory_iterator(sources_)) {
      fs::copy_file(entry.path(), folder / entry.path().filename());
    }
    return folder;
  }

  // What kaldo writes for these risk reports in a folder without faults.
  Reports clean_reports(const std::vector<std::string>& runs) {
    const fs::path folder = temp_.folder("clean " + std::to_string(++folders_));
    for (const std::string& run : runs) {
      fs::copy_file(sources_ / (run + ".RZK"), folder / (run + ".RZK"));
    }
    return kaldo_reports_for(folder, temp_);
  }

  // The run folder holds what is expected and nothing else; beside it, its
  // parent folder holds what it held before the run.
  static void expect_after_run(const fs::path& folder, const FolderSnapshot& expected,
                               const FolderSnapshot& beside) {
    EXPECT_EQ(snapshot_difference(snapshot(folder), expected), "");
    EXPECT_EQ(snapshot_difference(snapshot(folder.parent_path(), folder), beside), "");
  }

  fs::path stderr_file() const { return temp_.path() / "kaldo stderr.txt"; }
  int run_kaldo(const fs::path& folder) {
    return exit_status_of_run(kaldo_program(), {}, folder, 60s, stderr_file());
  }

  TemporaryFolderNotEntered temp_;
  fs::path sources_;
  int folders_ = 0;
};

// Every fault meets B. The run ends (status 0) or stops (status 2) there,
// or passes B over, as the fault calls for; what was written before stays
// whole and nothing is written after.
TEST_F(KaldoFaults, FaultAtTheSecondRiskReport) {
#ifdef _WIN32
  const int kFolderError = EACCES;
#else
  const int kFolderError = EISDIR;
#endif
  const struct Case {
    const char* fault;
    void (*inject)(const fs::path& folder);
    int exit_status;
    std::string diagnostics;
    std::vector<std::string> whole;  // risk reports whose reports are whole
    bool b_header_alone;             // B's parent report holds its header alone
    bool trace_file;                 // "debug" holds the trace lines
  } cases[] = {
      {"a folder where B's first-degradate report goes",
       [](const fs::path& folder) { fs::create_directory(folder / "B_degradate1.txt"); },
       0,
       cannot("open concentration report B_degradate1.txt", kFolderError),
       {"A"},
       true,
       true},
#ifndef _WIN32
      {"B's first-degradate report linked to a full device",
       [](const fs::path& folder) { fs::create_symlink("/dev/full", folder / "B_degradate1.txt"); },
       2,
       cannot("write concentration report B_degradate1.txt", ENOSPC),
       {"A"},
       true,
       true},
      {"the trace file linked to a full device: its lines are dropped",
       [](const fs::path& folder) { fs::create_symlink("/dev/full", folder / "debug"); },
       0,
       "",
       {"A", "B", "C"},
       false,
       false},
      {"B a dangling symbolic link: not a file, not listed",
       [](const fs::path& folder) {
         fs::remove(folder / "B.RZK");
         fs::create_symlink("gone.RZK", folder / "B.RZK");
       },
       0,
       "",
       {"A", "C"},
       false,
       true},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    const fs::path folder = new_run_folder();
    c.inject(folder);
    const FolderSnapshot before = snapshot(folder);
    const FolderSnapshot beside = snapshot(folder.parent_path(), folder);

    EXPECT_EQ(run_kaldo(folder), c.exit_status);
    EXPECT_EQ(diagnostics_text(stderr_file()), c.diagnostics);

    FolderSnapshot expected = before;
    Reports written = clean_reports(c.whole);
    if (!c.trace_file) written.erase("debug");
    if (c.b_header_alone) {
      written["B_parent.txt"] = header_of(clean_reports({"B"}).at("B_parent.txt"));
    }
    expected.insert(written.begin(), written.end());
    expect_after_run(folder, expected, beside);
  }
}

#ifndef _WIN32
// A risk report removed after kaldo has listed it: named pipes where A's
// reports go hold kaldo at A's second report until B is gone. kaldo lists
// before it reads anything, so A's header on the first pipe means the
// listing is done. B is not created again; the run ends there, C is not
// read, and A's reports are whole.
TEST_F(KaldoFaults, RiskReportRemovedAfterTheListing) {
  const fs::path folder = new_run_folder();
  ASSERT_TRUE(make_pipe(folder / "A_parent.txt"));
  ASSERT_TRUE(make_pipe(folder / "A_degradate1.txt"));
  FolderSnapshot expected = snapshot(folder);
  const FolderSnapshot beside = snapshot(folder.parent_path(), folder);

  const PipeReader parent_report(folder / "A_parent.txt");
  ASSERT_TRUE(parent_report.open());
  Process kaldo(kaldo_program(), {}, folder, stderr_file());
  ASSERT_TRUE(kaldo.started());
  ASSERT_TRUE(parent_report.wait_for_data(60s));
  fs::remove(folder / "B.RZK");
  const PipeReader degradate_report(folder / "A_degradate1.txt");
  ASSERT_TRUE(degradate_report.open());
  ASSERT_TRUE(kaldo.wait(60s));

  EXPECT_EQ(kaldo.exit_status(), 0);
  EXPECT_EQ(diagnostics_text(stderr_file()), cannot("open risk report B.RZK", ENOENT));
  const Reports clean = clean_reports({"A"});
  EXPECT_EQ(parent_report.read_available(), clean.at("A_parent.txt"));
  EXPECT_EQ(degradate_report.read_available(), clean.at("A_degradate1.txt"));
  expected.erase("B.RZK");
  expected["debug"] = clean.at("debug");
  expect_after_run(folder, expected, beside);
}
#else
// Windows has no named pipes among files to hold kaldo between its listing
// and its reading. The same outcome for a listed risk report that cannot be
// opened: B held by a program that shares it with no one.
TEST_F(KaldoFaults, RiskReportHeldByAnotherProgram) {
  const fs::path folder = new_run_folder();
  FolderSnapshot expected = snapshot(folder);
  const FolderSnapshot beside = snapshot(folder.parent_path(), folder);
  {
    const ExclusiveHold hold(folder / "B.RZK");
    ASSERT_TRUE(hold.held());
    EXPECT_EQ(run_kaldo(folder), 0);
  }
  EXPECT_EQ(diagnostics_text(stderr_file()), cannot("open risk report B.RZK", EACCES));
  const Reports clean = clean_reports({"A"});
  expected.insert(clean.begin(), clean.end());
  expect_after_run(folder, expected, beside);
}
#endif

#ifdef _WIN32
// A report that another program holds, sharing it with no one, cannot be
// opened; unlike a read-only report it ends the run quietly. A one-chemical
// risk report before it lacked its last row, so the error box comes at the
// end of the run; the risk report after it is not read.
TEST_F(KaldoFaults, ReportHeldByAnotherProgramEndsTheRunWithTheBox) {
  using namespace postproc::test;
  const fs::path folder = new_run_folder();
  write_file(folder / "A.RZK", coverage("1961", "1963") + data_marker(1) + numbered_rows(1, 2, 14));
  write_file(folder / "B_parent.txt", "held by another program\r\n");
  const FolderSnapshot before = snapshot(folder);
  const FolderSnapshot beside = snapshot(folder.parent_path(), folder);
  {
    const ExclusiveHold hold(folder / "B_parent.txt");
    ASSERT_TRUE(hold.held());
    Process kaldo(kaldo_program(), {}, folder, stderr_file());
    ASSERT_TRUE(kaldo.started());
    ASSERT_TRUE(wait_for_window_showing(postproc::kErrorBoxText, 60s));
    bool answered = false;
    for (int press = 0; press < 5 && !answered; ++press) {
      press_enter_on_window("");
      answered = kaldo.wait(10s);
    }
    ASSERT_TRUE(answered);
    EXPECT_EQ(kaldo.exit_status(), 0);
  }
  EXPECT_EQ(diagnostics_text(stderr_file()),
            cannot("open concentration report B_parent.txt", EACCES));
  FolderSnapshot after = snapshot(folder);
  // A's report is whole: header, summary block, table header and 3 rows.
  ASSERT_TRUE(after.contains("A_parent.txt"));
  const std::string& a_report = after.at("A_parent.txt");
  EXPECT_EQ(std::count(a_report.begin(), a_report.end(), '\n'), 22);
  after.erase("A_parent.txt");
  EXPECT_EQ(snapshot_difference(after, before), "");
  EXPECT_EQ(snapshot_difference(snapshot(folder.parent_path(), folder), beside), "");
}
#endif

// Risk reports whose names hold blanks, quotes, semicolons, dollar signs and
// non-ASCII characters, Cyrillic and CJK ones outside the Windows ANSI code
// page among them (any bytes on POSIX; Windows names take no double quote),
// are all read, and each gives reports under its own name.
TEST_F(KaldoFaults, NamesWithBlanksQuotesAndOtherBytes) {
  const std::vector<std::string> names = {
      "a b",
      "it's; $HOME $(x)",
      reinterpret_cast<const char*>(u8"é ü;ß"),
      reinterpret_cast<const char*>(u8"Жаба"),
      reinterpret_cast<const char*>(u8"中文 名"),
#ifndef _WIN32
      "q\"uo\"te",
      "\xff\xfe raw",
#endif
  };
  const fs::path folder = new_run_folder();
  for (const char* run : {"A", "B", "C"}) fs::remove(folder / (std::string(run) + ".RZK"));
  for (const std::string& name : names) {
    fs::copy_file(sources_ / "A.RZK", folder / utf8_path(name + ".rzk"));
  }
  FolderSnapshot expected = snapshot(folder);
  const FolderSnapshot beside = snapshot(folder.parent_path(), folder);

  EXPECT_EQ(run_kaldo(folder), 0);
  EXPECT_EQ(diagnostics_text(stderr_file()), "");
  const Reports clean = clean_reports({"A"});
  for (const std::string& name : names) {
    expected[name + "_parent.txt"] = clean.at("A_parent.txt");
    expected[name + "_degradate1.txt"] = clean.at("A_degradate1.txt");
    expected["debug"] += clean.at("debug");
  }
  expect_after_run(folder, expected, beside);
}

// A file is a risk report by its long name alone: "ab.rzkold", whose 8.3
// short name on Windows ends in ".RZK", is no risk report (read as one, it
// would end the run before B and C).
TEST_F(KaldoFaults, RiskReportsAreListedByTheirLongNames) {
  const fs::path folder = new_run_folder();
  write_file(folder / "ab.rzkold", "an older note, no risk report");
  FolderSnapshot expected = snapshot(folder);
  const FolderSnapshot beside = snapshot(folder.parent_path(), folder);

  EXPECT_EQ(run_kaldo(folder), 0);
  EXPECT_EQ(diagnostics_text(stderr_file()), "");
  expected.merge(clean_reports({"A", "B", "C"}));
  expect_after_run(folder, expected, beside);
}

// A report that exists under another spelling of its name is replaced,
// keeping its spelling, when the platform takes the two names for one: the
// file system on Windows, the program's letter-case rule on POSIX. Where the
// file system keeps them apart (wine does for every pair below but the ASCII
// one), the existing file stays as it is and the report gets its own file.
TEST_F(KaldoFaults, ThePlatformDecidesWhichReportNamesAreOne) {
  const struct {
    std::u8string_view run, existing;
  } cases[] = {
      {u8"SCN", u8"scn_PARENT.TXT"},
      {u8"μg1234", u8"µg1234_parent.txt"},  // Greek mu, micro sign
      {u8"ςx", u8"σx_parent.txt"},
      {u8"𐐨x", u8"𐐀x_parent.txt"},  // beyond the Basic Multilingual Plane
  };
  const Reports clean = clean_reports({"A"});
  for (const auto& c : cases) {
    const std::string run = utf8(c.run);
    const std::string existing = utf8(c.existing);
    SCOPED_TRACE(run);
    const fs::path folder = new_run_folder();
    for (const char* other : {"A", "B", "C"}) fs::remove(folder / (std::string(other) + ".RZK"));
    fs::copy_file(sources_ / "A.RZK", folder / utf8_path(run + ".rzk"));
    write_file(folder / utf8_path(existing), "an earlier report");
    const std::string wanted = run + "_parent.txt";
    // On Linux every pair is one name: its two spellings have one simple
    // uppercase form. On Windows the file system is asked.
    const bool one_file =
        !kit::file_system_decides_letter_case() || fs::exists(folder / utf8_path(wanted));
    FolderSnapshot expected = snapshot(folder);
    const FolderSnapshot beside = snapshot(folder.parent_path(), folder);

    EXPECT_EQ(run_kaldo(folder), 0);
    EXPECT_EQ(diagnostics_text(stderr_file()), "");
    expected[one_file ? existing : wanted] = clean.at("A_parent.txt");
    expected[run + "_degradate1.txt"] = clean.at("A_degradate1.txt");
    expected["debug"] = clean.at("debug");
    expect_after_run(folder, expected, beside);
  }
}

}  // namespace
}  // namespace torva::e2e
