/*
 * Tests the pelurun batch chain against a recording kit that stands in for the file system and
 * program starts and logs each call. The fixture stages the install files and gives the three
 * tools handlers that drop side files in mixed letter case. Each test checks the exact call
 * sequence, built from the helpers below and `joined`, and which files are left afterwards. Each
 * input listed by "*.PDY" is copied to a ".qzv" name, run through three tools and cleaned up by
 * four pattern deletions. After the last input come three report deletions and one post-processor
 * start, even when no input is listed.
 */
#include "batch/pelu_chain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/batch/chain_calls.h"
#include "tests/kit/recording_kit.h"

namespace torva::batch {
namespace {

using kit::Call;
using kit::RecordingKit;
using test::chain_calls;
using test::joined;
using test::started;

// The post-processor start that closes every chain traced in these tests.
const Call kKaldo{"run_command", {"KALDO_PELU.EXE", "3"}};

// One report pattern per call; the letter case of the patterns need not match the files, as the
// no-input test deletes "report.QZK" and "EcoRiskC.qzk" with them.
std::vector<Call> report_deletions() {
  return {{"delete_files", {"report.qzk"}},
          {"delete_files", {"ecotoxc.qzk"}},
          {"delete_files", {"ecoriskc.qzk"}}};
}

// The calls for one input.
std::vector<Call> one_input(const std::string& name, const std::string& copy,
                            const std::string& qzvscr) {
  // The first tool gets argument "2", the other two "3". The command texts must match byte for
  // byte, including the blank after "QZVANN.EXE".
  std::vector<Call> calls{
      {"copy_file", {name, copy}},
      {"run_command", {qzvscr, "2"}},
      {"run_command", {"GRANMOD_DBL.EXE", "3"}},
      {"run_command", {"QZVANN.EXE ", "3"}},
  };
  // Four deletion calls, each led by one side-file pattern and followed by the same seven patterns
  // that name inputs and reports; the cleanup test expects files matching those seven to survive.
  for (const char* side_files : {"C1*.*", "C2*.*", "C3*.*", "*.qzv"}) {
    calls.push_back({"delete_files",
                     {side_files, "*.PDY", "*.QZK", "*.RZK", "*.SZK", "*_parent.txt",
                      "*_degradate1.txt", "*_degradate2.txt"}});
  }
  return calls;
}

// The install folder in place; every tool leaves side files in the letter
// case opposite to the deletion patterns.
class PeluChain : public ::testing::Test {
 protected:
  // Each staged file gets its source name as content. Tests that reset `kit_` call SetUp again, so
  // it must work on a fresh kit more than once.
  void SetUp() override {
    for (const StagedFile& file : kPeluStagedFiles) {
      kit_.add_file(install_path(file.source), file.source);
    }
    for (const char* tool : {"QZVSCR.EXE", "GRANMOD_DBL.EXE", "QZVANN.EXE"}) {
      // The handler ignores the command line and adds the four side files under bare names at
      // every start, so each input's tools leave them again.
      kit_.on_program(tool, [](RecordingKit& kit, std::string_view) {
        for (const char* side : kToolSideFiles) kit.add_file(side);
      });
    }
    kit_.on_program("KALDO_PELU.EXE", [](RecordingKit&, std::string_view) {});
  }

  // The name is joined with a backslash even when the folder is empty: add_files("", {"S.PDY"})
  // adds the file "\S.PDY".
  void add_files(const std::string& folder, const std::vector<std::string>& names) {
    kit_.add_folder(folder);
    for (const std::string& name : names) kit_.add_file(folder + "\\" + name);
  }

  // "c3tool" has no dot but must still go under "C3*.*", and "tool.QZV" under "*.qzv"; the tests
  // expect all four gone.
  static constexpr const char* kToolSideFiles[] = {"c1tool.out", "C2TOOL.OUT", "c3tool",
                                                   "tool.QZV"};
  RecordingKit kit_;
};

// The last two cases show that a name made only of ".PDY", or "PDY" without a dot, both give
// ".qzv".
TEST(PeluNames, InputCopyAndToolFolderArgument) {
  const struct {
    const char* input;
    const char* copy;
  } cases[] = {
      {"SCEN01.PDY", "SCEN01.qzv"},
      {"a long scenario name.PDY", "a long scenario name.qzv"},
      {"A.PDY", "A.qzv"},
      {".PDY", ".qzv"},
      {"PDY", ".qzv"},
  };
  for (const auto& c : cases) EXPECT_EQ(input_copy_name(c.input), c.copy) << c.input;

  // One backslash is added whatever the folder ends with, so "runs\batch one\" gets a doubled one.
  // A 150-character folder is kept whole.
  const std::string long_folder = "D:\\" + std::string(150, 'f');
  EXPECT_EQ(qzvscr_command(long_folder), "QZVSCR.EXE 1 " + long_folder + "\\");
  EXPECT_EQ(qzvscr_command("runs\\batch one\\"), "QZVSCR.EXE 1 runs\\batch one\\\\");
}

// "b.pdy" is listed despite its lower-case extension, and "notes.txt" is not listed. The expected
// calls put A.PDY before b.pdy although b.pdy was added first.
TEST_F(PeluChain, RunsTheToolsForEachInputAndCleansUp) {
  kit_.set_arguments({"D:\\Runs\\batch one"});
  add_files("D:\\Runs\\batch one", {"b.pdy", "A.PDY", "notes.txt"});
  EXPECT_EQ(run_pelurun(kit_), 0);

  const std::string qzvscr = "QZVSCR.EXE 1 D:\\Runs\\batch one\\";
  EXPECT_EQ(chain_calls(kit_), joined({{{"list_files", {"*.PDY"}}},
                                       one_input("A.PDY", "A.qzv", qzvscr),
                                       one_input("b.pdy", "b.qzv", qzvscr),
                                       report_deletions(),
                                       {kKaldo}}));
  // Side files and input copies go whatever their letter case; inputs and
  // other files stay.
  for (const char* gone : kToolSideFiles) EXPECT_FALSE(kit_.has_file(gone)) << gone;
  EXPECT_FALSE(kit_.has_file("A.qzv"));
  for (const char* kept : {"A.PDY", "b.pdy", "notes.txt"}) EXPECT_TRUE(kit_.has_file(kept)) << kept;
}

// "A.PDY.txt" does not end in ".PDY", so nothing is listed and only the report deletions and the
// post-processor remain.
TEST_F(PeluChain, NoInputListedDeletesTheReportsAndStartsThePostProcessor) {
  kit_.set_arguments({"R"});
  add_files("R", {"report.QZK", "EcoRiskC.qzk", "ECOTOXC.QZK", "A.PDY.txt"});
  EXPECT_EQ(run_pelurun(kit_), 0);

  EXPECT_EQ(chain_calls(kit_), joined({report_deletions(), {kKaldo}}));
  for (const char* gone : {"report.QZK", "EcoRiskC.qzk", "ECOTOXC.QZK"}) {
    EXPECT_FALSE(kit_.has_file(gone)) << gone;
  }
  EXPECT_TRUE(kit_.has_file("A.PDY.txt"));
}

// Inputs, per-run reports and concentration reports whose names begin with
// C1, C2 or C3 match the tools' side-file patterns. Each pattern is still
// deleted in one call, which spares them all: the inputs stay, a hidden one
// too, the reports of the runs C1CORN and C2X stay, and hidden side files go
// with the others.
TEST_F(PeluChain, CleanUpNeverDeletesWhatCrossesBetweenPrograms) {
  kit_.set_arguments({"R"});
  const std::vector<std::string> reports{
      "C1CORN.QZK",        "C1CORN.RZK", "c1corn.szk", "C1CORN_parent.txt", "C1CORN_Degradate1.TXT",
      "C2X_degradate2.txt"};
  add_files("R", {"C1field.PDY", "c3.pdy", "C1x.out", "C3y", "C2z.out"});
  for (const std::string& report : reports) kit_.add_file("R\\" + report);
  // "C2hidden.PDY" matches both "C2*.*" and the kept "*.PDY"; it survives yet is never listed as
  // an input, since the expected calls hold only C1field and c3.
  kit_.add_file("R\\C1hidden.out", "", true);
  kit_.add_file("R\\C2hidden.PDY", "", true);
  // The exit code is not checked here; only the calls and the files left count.
  run_pelurun(kit_);

  const std::string qzvscr = "QZVSCR.EXE 1 R\\";
  EXPECT_EQ(chain_calls(kit_), joined({{{"list_files", {"*.PDY"}}},
                                       one_input("C1field.PDY", "C1field.qzv", qzvscr),
                                       one_input("c3.pdy", "c3.qzv", qzvscr),
                                       report_deletions(),
                                       {kKaldo}}));
  for (const char* kept : {"C1field.PDY", "c3.pdy", "C2hidden.PDY"}) {
    EXPECT_TRUE(kit_.has_file(kept)) << kept;
  }
  for (const std::string& report : reports) EXPECT_TRUE(kit_.has_file(report)) << report;
  for (const char* gone : {"C1x.out", "C3y", "C2z.out", "C1hidden.out", "c1tool.out", "C2TOOL.OUT",
                           "c3tool", "tool.QZV", "C1field.qzv", "c3.qzv"}) {
    EXPECT_FALSE(kit_.has_file(gone)) << gone;
  }
}

// The run folder reaches the first tool as argument 1 gave it; without one
// the tool is told "\" alone.
TEST_F(PeluChain, FolderArgumentHoldsTheRunFolderAsGiven) {
  // The first case keeps the argument's trailing backslash and gains another. The empty argument
  // gives a command ending in a lone "\".
  const std::string long_folder = "D:\\" + std::string(150, 'f');
  const struct {
    std::string argument, folder, qzvscr;
  } cases[] = {
      {"runs\\Batch\\", "runs\\Batch", "QZVSCR.EXE 1 runs\\Batch\\\\"},
      {long_folder, long_folder, "QZVSCR.EXE 1 " + long_folder + "\\"},
      {"", "", "QZVSCR.EXE 1 \\"},
  };
  for (const auto& c : cases) {
    // The fixture's SetUp ran once for the whole test, so each case rebuilds a fresh kit and
    // reinstalls the staged files and handlers.
    kit_ = RecordingKit();
    SetUp();
    kit_.set_arguments({c.argument});
    add_files(c.folder, {"S.PDY"});
    run_pelurun(kit_);
    // ASSERT ends the test before `[0]` could index an empty list.
    ASSERT_GE(started(kit_).size(), 1u);
    EXPECT_EQ(started(kit_)[0], c.qzvscr);
  }
}

// Folder R holds no input, so every copy collected here is a staging copy. Source and target
// spellings differ in case, for example "granmod_DBL.exe" to "granmod_dbl.exe".
TEST_F(PeluChain, StagesTheEightFilesInOrder) {
  kit_.set_arguments({"R"});
  kit_.add_folder("R");
  run_pelurun(kit_);
  std::vector<std::string> targets;
  for (const Call& call : kit_.calls()) {
    if (call.op == "copy_file") targets.push_back(call.args[0] + " -> " + call.args[1]);
  }
  EXPECT_EQ(targets, (std::vector<std::string>{
                         "C:\\TORVA\\PROGS\\velmo.EXE -> R\\velmo.exe",
                         "C:\\TORVA\\PROGS\\velmo.daf -> R\\velmo.daf",
                         "C:\\TORVA\\PROGS\\nimba.daf -> R\\nimba.daf",
                         "C:\\TORVA\\PROGS\\granmod_DBL.exe -> R\\granmod_dbl.exe",
                         "C:\\TORVA\\PROGS\\qzvscr.exe -> R\\qzvscr.exe",
                         "C:\\TORVA\\PROGS\\qzvann.exe -> R\\qzvann.exe",
                         "C:\\TORVA\\PROGS\\kaldo_PELU.exe -> R\\kaldo_PELU.exe",
                         "C:\\TORVA\\PROGS\\LACU404.JQV -> R\\LACU404.JQV",
                     }));
}

}  // namespace
}  // namespace torva::batch
