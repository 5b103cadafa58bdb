#include "batch/seda_chain.h"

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

// A run folder "R" with the install folder in place. The water model writes
// its three reports, in lower case, naming the command line it was given;
// it can be told to fail its first starts.
// After the run the run folder is current: the test names its files bare.
class SedaChain : public ::testing::Test {
 protected:
  void SetUp() override {
    kit_.set_arguments({"R"});
    kit_.add_folder("R");
    for (const StagedFile& file : kSedaStagedFiles) {
      kit_.add_file(install_path(file.source), file.source);
    }
    kit_.on_program("SOLVARN.EXE", [](RecordingKit&, std::string_view) {});
    kit_.on_program("KALDO_SEDA.EXE", [](RecordingKit&, std::string_view) {});
    kit_.on_program("VELMO.EXE", [this](RecordingKit& kit, std::string_view line) {
      if (failing_starts_ > 0) {
        --failing_starts_;
        return;
      }
      kit.add_file("ecoriskc.qzk", "risk of " + std::string(line));
      kit.add_file("ecotoxc.qzk", "ecotox of " + std::string(line));
      kit.add_file("report.qzk", "report of " + std::string(line));
    });
  }

  void add_runs(const std::vector<std::string>& names) {
    for (const std::string& name : names) kit_.add_file("R\\" + name);
  }
  int run() { return run_sedarun(kit_); }

  RecordingKit kit_;
  int failing_starts_ = 0;
};

const Call kSolvarn{"run_command", {"SOLVARN.EXE", "3"}};
const Call kKaldo{"run_command", {"KALDO_SEDA.EXE", "3"}};

std::vector<Call> solvarn_side_files() {
  return {{"delete_files", {"*.sil"}},
          {"delete_files", {"*.V2T"}},
          {"delete_files", {"*.eec"}},
          {"delete_files", {"*.WRN"}}};
}

// The calls of one run that the water model finishes at its first start.
std::vector<Call> finished_run(const std::string& r6) {
  return {
      {"file_exists", {r6 + ".qzk"}},
      {"delete_files", {"*.err"}},
      {"delete_files", {"*.wrn"}},
      {"run_command", {"VELMO " + r6 + ".vlq " + r6 + ".tqv", "3"}},
      {"file_exists", {"report.qzk"}},
      {"rename_file", {"REPORT.QZK", r6 + ".QZK", "replace_file"}},
      {"rename_file", {"ECORISKC.QZK", r6 + ".RZK", "replace_file"}},
      {"rename_file", {"ECOTOXC.QZK", r6 + ".SZK", "replace_file"}},
  };
}

TEST(SedaNames, R6IsTheFirstSixCharactersPaddedWithBlanks) {
  const struct {
    const char* listed;
    const char* r6;
  } cases[] = {
      {"RUN001.RUN", "RUN001"}, {"LONGNAME01.RUN", "LONGNA"}, {"ABC.RUN", "ABC.RU"},
      {"A.RUN", "A.RUN "},      {"a b.RUN", "a b.RU"},
  };
  for (const auto& c : cases) EXPECT_EQ(run_name_r6(c.listed), c.r6) << c.listed;
  EXPECT_EQ(water_model_command("A.RUN "), "VELMO A.RUN .vlq A.RUN .tqv");
}

TEST_F(SedaChain, RunsEachProgramInOrderAndRenamesTheReports) {
  add_runs({"RUN002.RUN", "A.RUN", "run001.run"});
  EXPECT_EQ(run(), 0);

  EXPECT_EQ(chain_calls(kit_), joined({{kSolvarn},
                                       solvarn_side_files(),
                                       finished_run("A.RUN "),
                                       finished_run("run001"),
                                       finished_run("RUN002"),
                                       {kKaldo}}));
  EXPECT_EQ(kit_.content("A.RUN .RZK"), "risk of VELMO A.RUN .vlq A.RUN .tqv");
  EXPECT_EQ(kit_.content("RUN002.SZK"), "ecotox of VELMO RUN002.vlq RUN002.tqv");
  EXPECT_EQ(kit_.content("run001.QZK"), "report of VELMO run001.vlq run001.tqv");
  EXPECT_FALSE(kit_.has_file("report.qzk"));
}

// Every run already done: the first-stage model and its deletions still
// come, the water model never starts. The done marker is found whatever its
// letter case, and two runs of one R6 count as one.
TEST_F(SedaChain, SkipsRunsAlreadyDone) {
  add_runs({"RUN001.RUN", "run001x.RUN", "RUN002.RUN"});
  kit_.add_file("R\\RUN001.QZK");
  kit_.add_file("R\\run002.Qzk");
  run();

  EXPECT_EQ(started(kit_), (std::vector<std::string>{"SOLVARN.EXE", "KALDO_SEDA.EXE"}));
  EXPECT_EQ(chain_calls(kit_), joined({{kSolvarn},
                                       solvarn_side_files(),
                                       {{"file_exists", {"RUN001.qzk"}}},
                                       {{"file_exists", {"run001.qzk"}}},
                                       {{"file_exists", {"RUN002.qzk"}}},
                                       {kKaldo}}));
}

TEST_F(SedaChain, ResumesAfterTheRunsDoneBefore) {
  add_runs({"RUN001.RUN", "RUN002.RUN"});
  kit_.add_file("R\\RUN001.QZK");
  run();
  EXPECT_EQ(started(kit_), (std::vector<std::string>{"SOLVARN.EXE", "VELMO RUN002.vlq RUN002.tqv",
                                                     "KALDO_SEDA.EXE"}));
  EXPECT_TRUE(kit_.has_file("RUN002.RZK"));
}

// A water model that leaves no report is started again from the skip test,
// three starts in all; then the run is passed over.
TEST_F(SedaChain, StartsTheWaterModelAtMostThreeTimesPerRun) {
  const std::vector<Call> failed_start{
      {"file_exists", {"RUN001.qzk"}}, {"delete_files", {"*.err"}},
      {"delete_files", {"*.wrn"}},     {"run_command", {"VELMO RUN001.vlq RUN001.tqv", "3"}},
      {"file_exists", {"report.qzk"}},
  };
  struct Case {
    int failing_starts;
    std::vector<Call> run001;
  };
  const Case cases[] = {
      {2, joined({failed_start, failed_start, finished_run("RUN001")})},
      {3, joined({failed_start, failed_start, failed_start})},
  };
  for (const Case& c : cases) {
    kit_ = RecordingKit();
    SetUp();
    add_runs({"RUN001.RUN", "RUN002.RUN"});
    failing_starts_ = c.failing_starts;
    run();
    EXPECT_EQ(
        chain_calls(kit_),
        joined({{kSolvarn}, solvarn_side_files(), c.run001, finished_run("RUN002"), {kKaldo}}))
        << c.failing_starts;
  }
}

// A ".RZK" kept from an earlier batch is replaced by the fresh risk report; a
// folder of a new name blocks that rename alone.
TEST_F(SedaChain, RenamesReplaceKeptFilesButNotFolders) {
  add_runs({"RUN001.RUN", "RUN002.RUN"});
  kit_.add_file("R\\run001.rzk", "stale risk report");
  kit_.add_folder("R\\RUN002.RZK");
  run();

  EXPECT_EQ(kit_.content("RUN001.RZK"), "risk of VELMO RUN001.vlq RUN001.tqv");
  EXPECT_TRUE(kit_.has_folder("RUN002.RZK"));
  EXPECT_EQ(kit_.content("ecoriskc.qzk"), "risk of VELMO RUN002.vlq RUN002.tqv");
  EXPECT_TRUE(kit_.has_file("RUN002.QZK"));
  EXPECT_TRUE(kit_.has_file("RUN002.SZK"));
}

// The side files go whatever their letter case: the first-stage model's
// after it, the water model's before each start of it.
TEST_F(SedaChain, DeletesTheSideFiles) {
  add_runs({"RUN001.RUN"});
  const std::vector<std::string> solvarn_files{"s.SIL", "s.v2t", "s.EEC", "s.wrn"};
  kit_.on_program("SOLVARN.EXE", [&](RecordingKit& kit, std::string_view) {
    for (const std::string& name : solvarn_files) kit.add_file(name);
  });
  kit_.add_file("R\\old.ERR");
  kit_.add_file("R\\keep.txt");
  run();

  for (const std::string& name : solvarn_files) EXPECT_FALSE(kit_.has_file(name)) << name;
  EXPECT_FALSE(kit_.has_file("old.ERR"));
  EXPECT_TRUE(kit_.has_file("keep.txt"));
}

TEST_F(SedaChain, PauseBoxComesAfterTheListingWhenAsked) {
  const Call box{"message_box", {"exclamation", std::string(kPauseText), "Messaqe"}};
  struct Case {
    std::vector<std::string> arguments;
    bool runs;
    std::vector<Call> expected;
  };
  const Case cases[] = {
      {{"R", "1"}, true, {box, kSolvarn}},
      {{"R", "1 and more"}, false, {box, kKaldo}},
      {{"R", "0"}, true, {kSolvarn}},
      {{"R"}, false, {kKaldo}},
  };
  for (const Case& c : cases) {
    kit_ = RecordingKit();
    SetUp();
    kit_.set_arguments(c.arguments);
    if (c.runs) add_runs({"RUN001.RUN"});
    run();
    const std::vector<Call> calls = chain_calls(kit_);
    ASSERT_GE(calls.size(), c.expected.size());
    EXPECT_EQ(std::vector<Call>(calls.begin(), calls.begin() + c.expected.size()), c.expected)
        << c.arguments.back();
  }
  EXPECT_EQ(kPauseText.size(), 93u);
}

TEST_F(SedaChain, NoRunListedStartsThePostProcessorAlone) {
  kit_.add_file("R\\RUN001.txt");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(chain_calls(kit_), std::vector<Call>{kKaldo});
}

TEST_F(SedaChain, StagesTheSixFilesInOrder) {
  run();
  std::vector<Call> copies;
  for (const Call& call : kit_.calls()) {
    if (call.op == "copy_file") copies.push_back(call);
  }
  const std::vector<Call> expected{
      {"copy_file", {"C:\\TORVA\\PROGS\\SOLVARN.EXE", "R\\SOLVARN.exe"}},
      {"copy_file", {"C:\\TORVA\\PROGS\\VELMO.EXE", "R\\VELMO.exe"}},
      {"copy_file", {"C:\\TORVA\\PROGS\\VELMO.DAF", "R\\VELMO.DAF"}},
      {"copy_file", {"C:\\TORVA\\PROGS\\NIMBA.DAF", "R\\NIMBA.DAF"}},
      {"copy_file", {"C:\\TORVA\\PROGS\\LACU404.JQV", "R\\LACU404.JQV"}},
      {"copy_file", {"C:\\TORVA\\PROGS\\KALDO_SEDA.EXE", "R\\KALDO_SEDA.EXE"}},
  };
  EXPECT_EQ(copies, expected);
  EXPECT_EQ(kit_.content("velmo.exe"), "VELMO.EXE");
}

}  // namespace
}  // namespace torva::batch
