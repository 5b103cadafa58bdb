// sedarun on real run folders with the stand-ins and the post-processor
// installed: what it stages, what it starts and in what order (from the
// stand-ins' record file), what it renames and deletes, and the reports the
// staged post-processor writes at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "tests/e2e/e2e_folders.h"
#include "tests/e2e/e2e_process.h"

namespace torva::e2e {
namespace {

using namespace std::chrono_literals;

const std::string kPauseText =
    "Paused before running simulations to allow modification of input files. Press OK to "
    "continue.";

class SedarunEndToEnd : public ::testing::Test {
 protected:
  // Runs sedarun from the temporary folder with the run folder as argument
  // 1 and the further arguments; true when it ended in time.
  bool run(const fs::path& run_folder, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{utf8_text(run_folder)};
    args.insert(args.end(), more.begin(), more.end());
    return run_to_end(sedarun_program(), args, temp_.path(), 120s, driver_stderr_file());
  }
  fs::path driver_stderr_file() const { return temp_.path() / "driver stderr.txt"; }
  std::string driver_stderr() const { return read_file(driver_stderr_file()); }

  static std::string solvarn(const fs::path& folder) { return record_line("SOLVARN", {}, folder); }
  static std::string velmo(const std::vector<std::string>& words, const fs::path& folder) {
    return record_line("VELMO", words, folder);
  }
  static std::string velmo(const std::string& r6, const fs::path& folder) {
    return velmo({r6 + ".vlq", r6 + ".tqv"}, folder);
  }
  static bool same_ignoring_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::toupper(static_cast<unsigned char>(x)) ==
             std::toupper(static_cast<unsigned char>(y));
    });
  }

  InstallFolder install_;
  TemporaryFolderNotEntered temp_;
};

// Inputs with blanks and shell metacharacters, in a run folder named with
// them too; the water model writes its reports in upper case.
TEST_F(SedarunEndToEnd, RunsTheWholeBatch) {
  const fs::path folder = temp_.folder("run folder $(x);&'%OS%");
  for (const char* input : {"RUN001.RUN", "a b.RUN", "$(x);&.RUN", "A.RUN", "notes.txt"}) {
    write_file(folder / input, "input");
  }
  write_file(folder / "old.err", "");
  write_file(folder / "OLD.Wrn", "");
  write_file(folder / "toolctl.txt", "SOLVARN sidefiles\nVELMO sidefiles\nVELMO case upper\n");
  ASSERT_TRUE(run(folder));

  const struct {
    const char *source, *target;
  } staged[] = {
      {"SOLVARN.EXE", "SOLVARN.exe"}, {"VELMO.EXE", "VELMO.exe"},
      {"VELMO.DAF", "VELMO.DAF"},     {"NIMBA.DAF", "NIMBA.DAF"},
      {"LACU404.JQV", "LACU404.JQV"}, {"KALDO_SEDA.EXE", "KALDO_SEDA.EXE"},
  };
  for (const auto& file : staged) {
    EXPECT_TRUE(has_file_named(folder, file.target)) << file.target;
    EXPECT_EQ(read_file(folder / file.target), read_file(install_.path() / file.source))
        << file.target;
  }

  // Runs in name order regardless of case; R6 keeps its blanks, and the
  // command line's words reach the water model as they are.
  EXPECT_EQ(record_lines(folder), (std::vector<std::string>{
                                      solvarn(folder),
                                      velmo("$(x);&", folder),
                                      velmo({"a", "b.RU.vlq", "a", "b.RU.tqv"}, folder),
                                      velmo({"A.RUN", ".vlq", "A.RUN", ".tqv"}, folder),
                                      velmo("RUN001", folder),
                                  }));
  for (const std::string r6 : {"$(x);&", "a b.RU", "A.RUN ", "RUN001"}) {
    for (const char* extension : {".QZK", ".RZK", ".SZK"}) {
      EXPECT_TRUE(has_file_named(folder, r6 + extension)) << r6 + extension;
    }
  }
  for (const char* gone : {"REPORT.QZK", "ECORISKC.QZK", "ECOTOXC.QZK", "solvarn.SIL",
                           "solvarn.v2t", "solvarn.EEC", "solvarn.wrn", "old.err", "OLD.Wrn"}) {
    EXPECT_FALSE(has_file_named(folder, gone)) << gone;
  }
  // The water model's side files of the last run are deleted only before a
  // next start.
  EXPECT_TRUE(has_file_named(folder, "velmo.ERR"));
  EXPECT_TRUE(has_file_named(folder, "notes.txt"));

  const auto reports = concentration_reports(folder);
  EXPECT_EQ(reports.count("A.RUN _parent.txt"), 1u);
  EXPECT_EQ(reports.count("$(x);&_degradate1.txt"), 1u);
  EXPECT_EQ(reports.size(), 4u * 2u + 1u);
  EXPECT_EQ(reports, kaldo_reports_for(folder, temp_));
  EXPECT_EQ(driver_stderr(), "");
}

// A batch started again skips the runs done before (its ".QZK" in any
// case), a kept ".RZK" gives way to the fresh risk report, a folder of a
// new name blocks that one rename, and the post-processor reads the reports
// of old and new runs alike.
TEST_F(SedarunEndToEnd, ResumesAndReplacesKeptReports) {
  const fs::path folder = temp_.folder("resume");
  for (const char* input : {"RUN001.RUN", "RUN002.RUN", "RUN003.RUN"}) {
    write_file(folder / input, "");
  }
  write_file(folder / "run001.Qzk", "done in an earlier batch");
  make_risk_report(folder, "RUN001", temp_);
  write_file(folder / "run002.rzk", "stale risk report");
  fs::create_directory(folder / "RUN003.RZK");
  write_file(folder / "toolctl.txt", "VELMO case mixed\n");
  ASSERT_TRUE(run(folder));

  EXPECT_EQ(record_lines(folder),
            (std::vector<std::string>{solvarn(folder), velmo("RUN002", folder),
                                      velmo("RUN003", folder)}));
  const fs::path fresh = temp_.folder("fresh");
  make_risk_report(fresh, "RUN002", temp_);
  EXPECT_EQ(read_file(folder / "RUN002.RZK"), read_file(fresh / "RUN002.RZK"));
  EXPECT_TRUE(fs::is_directory(folder / "RUN003.RZK"));
  EXPECT_TRUE(has_file_named(folder, "EcoRiskC.qzk"));
  EXPECT_TRUE(has_file_named(folder, "RUN003.QZK"));
  EXPECT_TRUE(has_file_named(folder, "RUN003.SZK"));

  write_file(folder / "RUN004.RUN", "");
  fs::remove(folder / "toolrun.log");
  ASSERT_TRUE(run(folder));
  EXPECT_EQ(record_lines(folder),
            (std::vector<std::string>{solvarn(folder), velmo("RUN004", folder)}));
  const auto reports = concentration_reports(folder);
  // Wine keeps the spelling of a replaced file: "run002.rzk".
  for (const char* name : {"RUN001_parent.txt", "RUN002_parent.txt", "RUN004_parent.txt"}) {
    EXPECT_EQ(
        std::count_if(reports.begin(), reports.end(),
                      [&](const auto& report) { return same_ignoring_case(report.first, name); }),
        1)
        << name;
  }
  EXPECT_EQ(reports, kaldo_reports_for(folder, temp_));
}

// The water model is started at most three times for a run while it leaves
// no "report.qzk"; then the run is passed over and the batch goes on.
TEST_F(SedarunEndToEnd, RepeatsARunWithoutReportAtMostThreeTimes) {
  const struct {
    const char* control;
    int run001_starts, run002_starts;
    bool reports;
  } cases[] = {{"VELMO fail 2\n", 3, 1, true}, {"VELMO never\n", 3, 3, false}};
  int case_number = 0;
  for (const auto& c : cases) {
    const fs::path folder = temp_.folder("repeat " + std::to_string(++case_number));
    write_file(folder / "RUN001.RUN", "");
    write_file(folder / "RUN002.RUN", "");
    write_file(folder / "toolctl.txt", c.control);
    make_risk_report(folder, "OLD", temp_);
    ASSERT_TRUE(run(folder));

    std::vector<std::string> expected{solvarn(folder)};
    expected.insert(expected.end(), c.run001_starts, velmo("RUN001", folder));
    expected.insert(expected.end(), c.run002_starts, velmo("RUN002", folder));
    EXPECT_EQ(record_lines(folder), expected) << c.control;
    EXPECT_EQ(has_file_named(folder, "RUN001.RZK"), c.reports) << c.control;
    EXPECT_EQ(has_file_named(folder, "RUN002.QZK"), c.reports) << c.control;
    EXPECT_EQ(concentration_reports(folder).count("OLD_parent.txt"), 1u) << c.control;
  }
}

// Inputs and side files are chosen by their long names alone: Windows also
// keeps an 8.3 short name for a long name ("model.errata" is "MODEL~1.ERR"),
// which the side-file and input patterns must not match.
TEST_F(SedarunEndToEnd, PatternsMatchTheLongNamesAlone) {
  const fs::path folder = temp_.folder("short names");
  const std::vector<std::string> kept{"RUN001.RUN",   "old.RUNbak", "LONGNAMEDFILE.RUNX",
                                      "model.errata", "notes.wrnx", "field.eec2",
                                      "soil.silt"};
  for (const std::string& name : kept) write_file(folder / name, name);
  ASSERT_TRUE(run(folder));

  EXPECT_EQ(record_lines(folder),
            (std::vector<std::string>{solvarn(folder), velmo("RUN001", folder)}));
  for (const std::string& name : kept) EXPECT_EQ(read_file(folder / name), name) << name;
  // Nothing was made under the other files' run names ("LONGNA.QZK", ...).
  for (const std::string& name : file_names(folder)) {
    if (std::find(kept.begin(), kept.end(), name) != kept.end()) continue;
    EXPECT_FALSE(name.starts_with("old.RU") || name.starts_with("LONGNA")) << name;
  }
}

TEST_F(SedarunEndToEnd, NoRunListedStartsThePostProcessorAlone) {
  const fs::path folder = temp_.folder("empty");
  write_file(folder / "RUN001.RUN.txt", "");
  make_risk_report(folder, "OLD", temp_);
  ASSERT_TRUE(run(folder, {"0"}));

  EXPECT_FALSE(fs::exists(folder / "toolrun.log"));
  const auto reports = concentration_reports(folder);
  EXPECT_EQ(reports.count("OLD_parent.txt"), 1u);
  EXPECT_EQ(reports, kaldo_reports_for(folder, temp_));
}

// With "1" as argument 2 the box comes after the listing and before the
// first-stage model. Natively there is no terminal to answer it: its text
// goes to standard error and the batch goes on. Under wine it is a real
// window, answered by pressing OK.
TEST_F(SedarunEndToEnd, PauseBoxWaitsForOk) {
  const fs::path folder = temp_.folder("pause");
  write_file(folder / "RUN001.RUN", "");
#ifdef _WIN32
  Process driver(sedarun_program(), {utf8_text(folder), "1"}, temp_.path());
  ASSERT_TRUE(driver.started());
  const std::vector<std::string> texts = wait_for_window_texts("Messaqe", 60s);
  EXPECT_NE(std::find(texts.begin(), texts.end(), kPauseText), texts.end());
  EXPECT_TRUE(has_file_named(folder, "KALDO_SEDA.EXE"));
  EXPECT_FALSE(fs::exists(folder / "toolrun.log"));
  bool answered = false;
  for (int press = 0; press < 5 && !answered; ++press) {
    press_enter_on_window("Messaqe");
    answered = driver.wait(10s);
  }
  ASSERT_TRUE(answered);
#else
  ASSERT_TRUE(run(folder, {"1x"}));
  EXPECT_EQ(driver_stderr(), "Messaqe: " + kPauseText + "\n");
#endif
  EXPECT_EQ(record_lines(folder),
            (std::vector<std::string>{solvarn(folder), velmo("RUN001", folder)}));
}

}  // namespace
}  // namespace torva::e2e
