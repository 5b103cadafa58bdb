#include "postproc/run_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/kit/test_folder.h"
#include "tests/postproc/risk_report_text.h"

namespace torva::postproc {
namespace {

namespace fs = std::filesystem;
using kit::test::read_file;
using kit::test::TemporaryCurrentFolder;
using kit::test::write_file;
using test::count_marker;
using test::coverage;
using test::data_marker;
constexpr auto rows = test::numbered_rows;

// The platform's listing and trace file; the error box only recorded, and a
// listing that can be replaced to name files that are not there.
class ObservedKit final : public kit::Kit {
 public:
  void initialise() override {}
  bool open_root_window(std::string_view) override { return true; }
  void close_root_window() override {}
  std::string argument(int) override { return {}; }
  std::vector<std::string> list_files(std::string_view pattern) override {
    if (listing) return *listing;
    return real_->list_files(pattern);
  }
  void copy_file(std::string_view, std::string_view) override {}
  void copy_file(kit::Path, kit::Path) override {}
  void change_dir(std::string_view) override {}
  void run_command(std::string_view, unsigned) override {}
  void delete_files(std::string_view, std::span<const std::string_view>) override {}
  bool file_exists(std::string_view) override { return false; }
  std::vector<std::string> entry_names() override { return real_->entry_names(); }
  bool read_only_file(std::string_view name) override {
    return every_file_read_only || real_->read_only_file(name);
  }
  void rename_file(std::string_view, std::string_view, kit::RenameMode) override {}
  void message_box(kit::Icon icon, std::string_view text, std::string_view caption) override {
    boxes.push_back({icon, std::string(text), std::string(caption)});
  }
  void trace_line(std::string_view line) override { real_->trace_line(line); }

  struct Box {
    kit::Icon icon;
    std::string text;
    std::string caption;
  };
  std::vector<Box> boxes;
  std::unique_ptr<std::vector<std::string>> listing;
  // Read-only files cannot be made where the tests run with root rights.
  bool every_file_read_only = false;

 private:
  std::unique_ptr<kit::Kit> real_ = kit::make_platform_kit();
};

struct RunResult {
  int status;
  std::string diagnostics;
  std::vector<ObservedKit::Box> boxes;
};

RunResult run(ObservedKit& kit) {
  std::ostringstream diagnostics;
  const int status = run_post_processor(kit, diagnostics);
  return {status, diagnostics.str(), kit.boxes};
}

RunResult run() {
  ObservedKit kit;
  return run(kit);
}

// One chemical, `years` covered, the last `missing` rows left out.
std::string one_chemical(int years, int missing = 0) {
  return coverage("1961", std::to_string(1960 + years)) + data_marker(1) +
         rows(1, years - missing, 14);
}

std::string two_chemicals(int years, int missing = 0) {
  return count_marker(2) + coverage("1961", std::to_string(1960 + years)) + data_marker(2) +
         rows(1, years - missing, 28);
}

std::size_t line_count(const std::string& file) {
  const std::string text = read_file(file);
  std::size_t n = 0;
  for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++n;
  return n;
}

TEST(RunLoop, NoRiskReportWritesNothing) {
  TemporaryCurrentFolder folder;
  fs::create_directory("folder.rzk");
  write_file(".hidden.rzk", one_chemical(3));
  const RunResult r = run();
  EXPECT_EQ(r.status, kExitDone);
  EXPECT_TRUE(r.boxes.empty());
  EXPECT_EQ(r.diagnostics, "");
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
}

// Exit status, error box and the reports written, by what the risk reports
// of the run hold (in name order a, b, c).
TEST(RunLoop, ExitStatusAndErrorBox) {
  struct Case {
    const char* what;
    std::vector<std::string> reports;  // a.rzk, b.rzk, ...
    int status;
    bool box;
    std::vector<std::size_t> parent_lines;  // of a_parent.txt, b_parent.txt, ...; 0: none
    const char* diagnostics;
  };
  const Case cases[] = {
      {"all read", {one_chemical(3), two_chemicals(10)}, 0, false, {22, 29}, ""},
      {"last row missing, then two chemicals in full",
       {one_chemical(3, 1), two_chemicals(2)},
       0,
       true,
       {22, 21},
       ""},
      // A later row read in full no longer hides the earlier failure.
      {"last row missing, then one chemical in full",
       {one_chemical(3, 1), one_chemical(2)},
       0,
       true,
       {22, 21},
       ""},
      {"last row missing, then a report without data marker",
       {one_chemical(3, 1), coverage("1961", "1962"), one_chemical(1)},
       0,
       true,
       {22, 0, 0},
       "kaldo: risk report b.rzk ends before its data marker\n"},
      {"two rows missing: the run ends, header only",
       {one_chemical(3, 2), one_chemical(1)},
       0,
       true,
       {5, 0},
       ""},
      {"ends before its data marker, no failed row",
       {"", one_chemical(1)},
       0,
       false,
       {0, 0},
       "kaldo: risk report a.rzk ends before its data marker\n"},
      {"stop: two chemicals one row short, no box even after a failed row",
       {one_chemical(3, 1), two_chemicals(3, 1), one_chemical(1)},
       2,
       false,
       {22, 5, 0},
       "kaldo: stopped reading b.rzk: data row 3: End of file\n"},
      {"more than 60 years: skipped, the run goes on",
       {coverage("1901", "1990") + data_marker(1), one_chemical(1)},
       0,
       false,
       {0, 20},
       "kaldo: risk report a.rzk covers 90 years, more than 60; skipped\n"},
      {"year count 0: 19 lines, row 1 of cleared tables", {data_marker(1)}, 0, false, {19}, ""},
  };
  for (const Case& c : cases) {
    TemporaryCurrentFolder folder;
    for (std::size_t k = 0; k < c.reports.size(); ++k) {
      write_file(std::string(1, static_cast<char>('a' + k)) + ".rzk", c.reports[k]);
    }
    const RunResult r = run();
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.boxes.size(), c.box ? 1u : 0u) << c.what;
    EXPECT_EQ(r.diagnostics, c.diagnostics) << c.what;
    for (std::size_t k = 0; k < c.parent_lines.size(); ++k) {
      const std::string parent = std::string(1, static_cast<char>('a' + k)) + "_parent.txt";
      EXPECT_EQ(fs::exists(parent), c.parent_lines[k] != 0) << c.what << ": " << parent;
      if (c.parent_lines[k] != 0) {
        EXPECT_EQ(line_count(parent), c.parent_lines[k]) << c.what;
      }
    }
  }
}

TEST(RunLoop, ErrorBoxTexts) {
  TemporaryCurrentFolder folder;
  write_file("a.rzk", one_chemical(3, 1));
  const RunResult r = run();
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_EQ(r.boxes[0].icon, kit::Icon::kInformation);
  EXPECT_EQ(r.boxes[0].text,
            "An error occurred reading the output file. Please check inputs. Possible causes: "
            "Ensure Application Rate > 0.0 or try increasing Solubility by 10x increments.");
  EXPECT_EQ(r.boxes[0].text.size(), 158u);
  EXPECT_EQ(r.boxes[0].caption, " ");
}

TEST(RunLoop, ListedReportThatIsGoneIsNotCreated) {
  TemporaryCurrentFolder folder;
  write_file("b.rzk", one_chemical(1));
  ObservedKit kit;
  kit.listing =
      std::make_unique<std::vector<std::string>>(std::vector<std::string>{"a.rzk", "b.rzk"});
  const RunResult r = run(kit);
  EXPECT_EQ(r.status, kExitDone);
  EXPECT_EQ(r.diagnostics.rfind("kaldo: cannot open risk report a.rzk: ", 0), 0u) << r.diagnostics;
  EXPECT_FALSE(fs::exists("a.rzk"));
  EXPECT_FALSE(fs::exists("b_parent.txt"));
}

// A report stream stays connected across risk reports: a two-chemical report
// followed by a one-chemical one leaves the first degradate report complete.
TEST(RunLoop, StreamsAcrossRiskReports) {
  TemporaryCurrentFolder folder;
  write_file("a.rzk", two_chemicals(2));
  write_file("b.rzk", one_chemical(1));
  write_file("b_degradate1.txt", "stale");
  EXPECT_EQ(run().status, kExitDone);
  EXPECT_EQ(line_count("a_parent.txt"), 21u);
  EXPECT_EQ(line_count("a_degradate1.txt"), 21u);
  EXPECT_EQ(line_count("b_parent.txt"), 20u);
  EXPECT_EQ(read_file("b_degradate1.txt"), "stale");
}

// ab.rzk and AB.rzk name the same reports, whatever the letter case of
// their names: the second risk report's lines follow the first one's in the
// same files.
TEST(RunLoop, NamesDifferingOnlyInCaseShareTheirReports) {
  TemporaryCurrentFolder folder;
  write_file("ab.rzk", one_chemical(1));
  write_file("AB.rzk", one_chemical(2));
  if (std::distance(fs::directory_iterator("."), fs::directory_iterator()) != 2) {
    GTEST_SKIP() << "the file system does not tell letter case apart";
  }
  EXPECT_EQ(run().status, kExitDone);
  // "AB.rzk" sorts first (its bytes are smaller) and names the file.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 3);
  const std::string both = read_file("AB_parent.txt");
  EXPECT_EQ(line_count("AB_parent.txt"), 21u + 20u);
  EXPECT_LT(both.find(" 2 "), both.rfind(" Water Model Output"));
}

// A report kept from an earlier run under another letter case is the report
// that a new run replaces; no second file appears beside it.
TEST(RunLoop, KeptReportInAnotherCaseIsReplaced) {
  TemporaryCurrentFolder folder;
  write_file("x.rzk", two_chemicals(1));
  write_file("X_PARENT.TXT", "stale");
  write_file("x_Degradate1.TXT", "stale");
  EXPECT_EQ(run().status, kExitDone);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"X_PARENT.TXT", "x.rzk", "x_Degradate1.TXT"}));
  EXPECT_EQ(line_count("X_PARENT.TXT"), 20u);
  EXPECT_EQ(line_count("x_Degradate1.TXT"), 20u);
}

TEST(RunLoop, ReportThatCannotBeOpenedEndsTheRun) {
  TemporaryCurrentFolder folder;
  write_file("a.rzk", two_chemicals(1));
  write_file("b.rzk", one_chemical(1));
  fs::create_directory("a_degradate1.txt");
  const RunResult r = run();
  EXPECT_EQ(r.status, kExitDone);
  EXPECT_EQ(r.diagnostics.rfind("kaldo: cannot open concentration report a_degradate1.txt: ", 0),
            0u)
      << r.diagnostics;
  EXPECT_EQ(line_count("a_parent.txt"), 5u);
  EXPECT_FALSE(fs::exists("b_parent.txt"));
}

// Of the reports that cannot be opened, a read-only one stops the program.
TEST(RunLoop, ReadOnlyReportThatCannotBeOpenedStopsWithStatus2) {
  TemporaryCurrentFolder folder;
  write_file("a.rzk", one_chemical(1));
  write_file("b.rzk", one_chemical(1));
  fs::create_directory("a_parent.txt");
  ObservedKit kit;
  kit.every_file_read_only = true;
  const RunResult r = run(kit);
  EXPECT_EQ(r.status, kExitStopped);
  EXPECT_EQ(r.diagnostics.rfind("kaldo: cannot write concentration report a_parent.txt: ", 0), 0u)
      << r.diagnostics;
  EXPECT_FALSE(fs::exists("b_parent.txt"));
}

#ifndef _WIN32
TEST(RunLoop, WriteFailureStopsWithStatus2) {
  TemporaryCurrentFolder folder;
  write_file("a.rzk", one_chemical(1));
  fs::create_symlink("/dev/full", "a_parent.txt");
  const RunResult r = run();
  EXPECT_EQ(r.status, kExitStopped);
  EXPECT_EQ(r.diagnostics,
            "kaldo: cannot write concentration report a_parent.txt: No space left on device\n");
}

// Risk reports are read in their turn: a report that lands in a later risk
// report (here through a symbolic link) is what that risk report holds when
// it is read.
TEST(RunLoop, RiskReportWrittenByAnEarlierReportIsReadAsWritten) {
  TemporaryCurrentFolder folder;
  write_file("a.rzk", one_chemical(3));
  write_file("b.rzk", one_chemical(3));
  fs::create_symlink("b.rzk", "a_parent.txt");
  const RunResult r = run();
  EXPECT_EQ(r.status, kExitDone);
  EXPECT_EQ(r.diagnostics, "kaldo: risk report b.rzk ends before its data marker\n");
  EXPECT_EQ(line_count("b.rzk"), 22u);
  EXPECT_FALSE(fs::exists("b_parent.txt"));
}
#endif

TEST(RunLoop, TraceLinesOnlyFromTenYears) {
  TemporaryCurrentFolder folder;
  write_file("a.rzk", one_chemical(9));
  EXPECT_EQ(run().status, kExitDone);
  EXPECT_FALSE(fs::exists("debug"));
  write_file("b.rzk", two_chemicals(10));
  write_file("c.rzk", one_chemical(11));
  EXPECT_EQ(run().status, kExitDone);
  EXPECT_EQ(read_file("debug"),
            "fp10=1.9000\r\nfrc1=0.90000\r\nfrc2=0.10000\r\n"
            "fp10=2.0000\r\nfrc1=0.14901E-07\r\nfrc2=1.0000\r\n");
}

}  // namespace
}  // namespace torva::postproc
