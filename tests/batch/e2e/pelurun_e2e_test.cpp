// pelurun on real run folders with the stand-ins and the post-processor
// installed: what it stages, the tools it starts per input and their
// command lines (from the stand-ins' record file), the clean-up, and the
// reports the staged post-processor writes at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_folders.h"
#include "tests/e2e/e2e_process.h"

namespace torva::e2e {
namespace {

using namespace std::chrono_literals;

class PelurunEndToEnd : public ::testing::Test {
 protected:
  bool run(const fs::path& run_folder) {
    return run_to_end(pelurun_program(), {utf8_text(run_folder)}, temp_.path(), 120s,
                      driver_stderr_file());
  }
  fs::path driver_stderr_file() const { return temp_.path() / "driver stderr.txt"; }

  // The three tools' record lines for one input.
  static std::vector<std::string> tools(const fs::path& folder) {
    std::vector<std::string> words;
    const std::string argument = "1 " + utf8_text(folder) + "\\";
    for (std::size_t start = 0; start <= argument.size();) {
      std::size_t end = argument.find(' ', start);
      if (end == std::string::npos) end = argument.size();
      words.push_back(argument.substr(start, end - start));
      start = end + 1;
    }
    return {record_line("QZVSCR", words, folder), record_line("GRANMOD_DBL", {}, folder),
            record_line("QZVANN", {}, folder)};
  }

  InstallFolder install_;
  TemporaryFolderNotEntered temp_;
};

// The run folder's blanks split the tools' folder argument into words; an
// input whose name begins with C1 is no side file.
TEST_F(PelurunEndToEnd, RunsTheToolsForEveryInput) {
  const fs::path folder = temp_.folder("pelu folder $(x);&'%OS%");
  for (const char* input : {"S1.PDY", "a b;&$(x).PDY", "C1field.pdy"}) {
    write_file(folder / input, input);
  }
  for (const char* report : {"REPORT.QZK", "EcoRiskC.qzk", "ecotoxc.QZK"}) {
    write_file(folder / report, "");
  }
  make_risk_report(folder, "OLD", temp_);
  write_file(folder / "toolctl.txt", "QZVSCR sidefiles\nGRANMOD_DBL sidefiles\nQZVANN sidefiles\n");
  ASSERT_TRUE(run(folder));

  const struct {
    const char *installed, *target;
  } staged[] = {
      {"VELMO.EXE", "velmo.exe"},           {"VELMO.DAF", "velmo.daf"},
      {"NIMBA.DAF", "nimba.daf"},           {"GRANMOD_DBL.EXE", "granmod_dbl.exe"},
      {"QZVSCR.EXE", "qzvscr.exe"},         {"QZVANN.EXE", "qzvann.exe"},
      {"KALDO_PELU.EXE", "kaldo_PELU.exe"}, {"LACU404.JQV", "LACU404.JQV"},
  };
  for (const auto& file : staged) {
    EXPECT_TRUE(has_file_named(folder, file.target)) << file.target;
    EXPECT_EQ(read_file(folder / file.target), read_file(install_.path() / file.installed))
        << file.target;
  }

  std::vector<std::string> expected;
  for (int input = 0; input < 3; ++input) {
    for (const std::string& line : tools(folder)) expected.push_back(line);
  }
  EXPECT_EQ(record_lines(folder), expected);

  // Side files, input copies and the water model's reports are gone; the
  // inputs are whole.
  std::vector<std::string> left{
      "C1field.pdy", "LACU404.JQV",   "OLD.RZK",    "OLD_degradate1.txt", "OLD_parent.txt",
      "S1.PDY",      "a b;&$(x).PDY", "debug",      "granmod_dbl.exe",    "kaldo_PELU.exe",
      "nimba.daf",   "qzvann.exe",    "qzvscr.exe", "toolctl.txt",        "toolrun.log",
      "velmo.daf",   "velmo.exe"};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(file_names(folder), left);
  for (const char* input : {"S1.PDY", "a b;&$(x).PDY", "C1field.pdy"}) {
    EXPECT_EQ(read_file(folder / input), input);
  }
  const auto reports = concentration_reports(folder);
  EXPECT_EQ(reports.count("OLD_parent.txt"), 1u);
  EXPECT_EQ(reports, kaldo_reports_for(folder, temp_));
}

// The clean-up after each input deletes the tools' side files, hidden ones
// included, and spares every "*.PDY" file, hidden ones included, whether or
// not a listed input matches a side-file pattern. Hidden is the hidden
// attribute on Windows; on POSIX, where a hidden name begins with "." and
// matches no side-file pattern, these files are plain ones.
TEST_F(PelurunEndToEnd, CleanUpTakesHiddenSideFilesAndSparesInputs) {
  for (const bool c1_input : {false, true}) {
    SCOPED_TRACE(c1_input ? "beside an input C1field.PDY" : "without a C1 input");
    const fs::path folder = temp_.folder(c1_input ? "hidden with C1 input" : "hidden alone");
    std::vector<std::string> inputs = {"S1.PDY", "C2hidden.PDY"};
    if (c1_input) inputs.push_back("C1field.PDY");
    for (const std::string& input : inputs) write_file(folder / input, input);
    write_file(folder / "C1x.out", "hidden side file");
    kit::test::make_hidden(folder / "C1x.out");
    kit::test::make_hidden(folder / "C2hidden.PDY");
    ASSERT_TRUE(run(folder));

    EXPECT_FALSE(fs::exists(folder / "C1x.out"));
    for (const std::string& input : inputs) {
      EXPECT_EQ(read_file(folder / input), input) << input;
    }
    for (const std::string& name : file_names(folder)) EXPECT_FALSE(name.ends_with(".qzv")) << name;
  }
}

// A SEDA run named C1CORN left its per-run reports and its concentration
// reports in the folder; they match the side-file pattern "C1*.*" but cross
// between programs, so the clean-up after each input spares them, and the
// post-processor at the end reads the risk report and writes its reports
// afresh. The tools' own side files still go.
TEST_F(PelurunEndToEnd, CleanUpSparesTheReportsOfARunNamedC1) {
  const fs::path folder = temp_.folder("C1 reports");
  write_file(folder / "S1.PDY", "S1");
  make_risk_report(folder, "C1CORN", temp_);
  const auto earlier = kaldo_reports_for(folder, temp_);
  for (const auto& [name, content] : earlier) {
    if (name != "debug") write_file(folder / name, content);
  }
  write_file(folder / "C1CORN.QZK", "per-run report");
  write_file(folder / "c1corn.szk", "per-run report");
  write_file(folder / "C1CORN_degradate2.txt", "a third chemical's report");
  write_file(folder / "toolctl.txt", "QZVSCR sidefiles\nGRANMOD_DBL sidefiles\nQZVANN sidefiles\n");
  ASSERT_TRUE(run(folder));

  EXPECT_EQ(record_lines(folder), tools(folder));
  for (const char* kept : {"C1CORN.QZK", "C1CORN.RZK", "c1corn.szk", "C1CORN_parent.txt",
                           "C1CORN_degradate1.txt", "C1CORN_degradate2.txt", "S1.PDY"}) {
    EXPECT_TRUE(has_file_named(folder, kept)) << kept;
  }
  EXPECT_EQ(read_file(folder / "C1CORN.QZK"), "per-run report");
  EXPECT_EQ(read_file(folder / "C1CORN_degradate2.txt"), "a third chemical's report");
  for (const char* tool : {"qzvscr", "granmod_dbl", "qzvann"}) {
    for (const char* side_file : {"C1%.out", "c2%.out", "%.QZV"}) {
      std::string name = side_file;
      name.replace(name.find('%'), 1, tool);
      EXPECT_FALSE(fs::exists(folder / name)) << name;
    }
  }
  const auto reports = concentration_reports(folder);
  EXPECT_EQ(reports, earlier);
}

// The input copies "*.qzv" are chosen by their long names alone: Windows
// also keeps an 8.3 short name for a long name ("notes.qzvx" is
// "NOTES~1.QZV"), which the pattern must not match.
TEST_F(PelurunEndToEnd, CleanUpMatchesTheLongNamesAlone) {
  const fs::path folder = temp_.folder("short names");
  write_file(folder / "S1.PDY", "S1");
  const std::vector<std::string> kept{"notes.qzvx", "mydata.qzv_backup", "report copy.qzvold"};
  for (const std::string& name : kept) write_file(folder / name, name);
  ASSERT_TRUE(run(folder));

  EXPECT_EQ(record_lines(folder), tools(folder));
  for (const std::string& name : kept) EXPECT_EQ(read_file(folder / name), name) << name;
}

TEST_F(PelurunEndToEnd, NoInputListedDeletesTheReportsAndStartsThePostProcessor) {
  const fs::path folder = temp_.folder("empty");
  for (const char* name : {"report.qzk", "ECOTOXC.QZK", "EcoRiskC.Qzk", "S1.PDY.txt"}) {
    write_file(folder / name, "");
  }
  make_risk_report(folder, "OLD", temp_);
  ASSERT_TRUE(run(folder));

  EXPECT_FALSE(fs::exists(folder / "toolrun.log"));
  for (const char* gone : {"report.qzk", "ECOTOXC.QZK", "EcoRiskC.Qzk"}) {
    EXPECT_FALSE(has_file_named(folder, gone)) << gone;
  }
  EXPECT_TRUE(has_file_named(folder, "S1.PDY.txt"));
  const auto reports = concentration_reports(folder);
  EXPECT_EQ(reports.count("OLD_parent.txt"), 1u);
  EXPECT_EQ(reports, kaldo_reports_for(folder, temp_));
}

// QZVSCR.EXE runs in a console that is shown, the other tools in hidden
// ones. Natively a shown console shares the driver's standard streams and a
// hidden one has none: only QZVSCR's complaint about its control line
// reaches the driver's standard error. Under wine the console is a window.
TEST_F(PelurunEndToEnd, OnlyTheFirstToolShowsItsConsole) {
  const fs::path folder = temp_.folder("console");
  write_file(folder / "S1.PDY", "");
#ifdef _WIN32
  write_file(folder / "toolctl.txt", "QZVSCR sleep 3000\nGRANMOD_DBL sleep 3000\n");
  Process driver(pelurun_program(), {utf8_text(folder)}, temp_.path());
  ASSERT_TRUE(driver.started());
  bool shown = false;
  for (auto end = std::chrono::steady_clock::now() + 60s;
       !shown && std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(50ms)) {
    shown = visible_window_titled_ending("\\qzvscr.exe");
  }
  EXPECT_TRUE(shown);
  // GRANMOD_DBL has recorded its start and sleeps.
  for (auto end = std::chrono::steady_clock::now() + 60s;
       record_lines(folder).size() < 2 && std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(50ms)) {
  }
  std::this_thread::sleep_for(500ms);
  EXPECT_FALSE(visible_window_titled_ending("\\granmod_dbl.exe"));
  ASSERT_TRUE(driver.wait(120s));
#else
  write_file(folder / "toolctl.txt", "QZVSCR shout\nGRANMOD_DBL shout\nQZVANN shout\n");
  ASSERT_TRUE(run(folder));
  EXPECT_EQ(read_file(driver_stderr_file()),
            "QZVSCR: toolctl.txt: setting not understood, ignored: QZVSCR shout\n");
#endif
  EXPECT_EQ(record_lines(folder), tools(folder));
}

}  // namespace
}  // namespace torva::e2e
