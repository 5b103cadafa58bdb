/*
 * Tests run_frame against a RecordingKit that logs each call with its arguments and stands in for
 * the file system. The calls come in a fixed order: initialise, open the root window, read the
 * arguments, copy each staged file into the run folder, change to it, close the root window, then
 * list it. The tests check that order, the run folder and pause flag it returns, and how it treats
 * blank arguments, a failing root window and failed copies or folder changes.
 */
#include "batch/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/recording_kit.h"

namespace torva::batch {
namespace {

using kit::Call;
using kit::RecordingKit;

// Each pair is an installed name under C:\TORVA\PROGS and its target name in the run folder; both
// are passed on with their case as written.
const StagedFile kStaged[] = {{"SOLVARN.EXE", "SOLVARN.exe"}, {"kaldo_PELU.exe", "KALDO_pelu.exe"}};
// The first field says whether argument 2 is read for a pause flag; the last is the pattern the
// run folder is listed with.
const DriverValues kWithPause{true, kStaged, "*.RUN"};
const DriverValues kWithoutPause{false, kStaged, "*.PDY"};

TEST(Frame, CallsInOrderWithWhatEachPasses) {
  RecordingKit kit;
  kit.set_arguments({"D:\\Runs\\batch 1", "1"});
  const auto result = run_frame(kit, kWithPause);

  ASSERT_TRUE(result.has_value());
  // The root window closes after the folder change and before the listing, and argument 2 is read
  // only because kWithPause asks for it.
  const std::vector<Call> expected{
      {"initialise", {}},
      {"open_root_window", {"TORVA"}},
      {"argument", {"1"}},
      {"argument", {"2"}},
      {"copy_file", {"C:\\TORVA\\PROGS\\SOLVARN.EXE", "D:\\Runs\\batch 1\\SOLVARN.exe"}},
      {"copy_file", {"C:\\TORVA\\PROGS\\kaldo_PELU.exe", "D:\\Runs\\batch 1\\KALDO_pelu.exe"}},
      {"change_dir", {"D:\\Runs\\batch 1"}},
      {"close_root_window", {}},
      {"list_files", {"*.RUN"}},
  };
  EXPECT_EQ(kit.calls(), expected);
  EXPECT_EQ(result->run_folder, "D:\\Runs\\batch 1");
  EXPECT_EQ(result->pause_flag, '1');
}

TEST(Frame, DriverWithoutPauseFlagReadsArgumentOneOnly) {
  RecordingKit kit;
  kit.set_arguments({"run", "1"});
  const auto result = run_frame(kit, kWithoutPause);

  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->pause_flag, ' ');
  int argument_calls = 0;
  for (const Call& call : kit.calls()) argument_calls += call.op == "argument";
  EXPECT_EQ(argument_calls, 1);
  EXPECT_EQ(kit.calls().back(), (Call{"list_files", {"*.PDY"}}));
}

// The run folder is used as written, less trailing blanks, and never cut.
TEST(Frame, RunFolderFormsReachStagingAndFolderChangeUnchanged) {
  // A 300-character folder shows that the path is never shortened.
  const std::string long_folder = "D:\\" + std::string(300, 'x');
  struct Case {
    std::string argument, target, folder;
  };
  const Case cases[] = {
      {"D:\\Runs\\A", "D:\\Runs\\A\\SOLVARN.exe", "D:\\Runs\\A"},
      {"D:\\Runs\\A\\", "D:\\Runs\\A\\\\SOLVARN.exe", "D:\\Runs\\A\\"},
      {"my runs\\b 2  ", "my runs\\b 2\\SOLVARN.exe", "my runs\\b 2"},
      {"Sub", "Sub\\SOLVARN.exe", "Sub"},
      {long_folder, long_folder + "\\SOLVARN.exe", long_folder},
  };
  for (const Case& c : cases) {
    RecordingKit kit;
    kit.set_arguments({c.argument});
    const auto result = run_frame(kit, kWithoutPause);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->run_folder, c.folder);
    const auto& calls = kit.calls();
    // Without the pause flag there are eight calls: initialise, open, argument 1, two copies,
    // change_dir, close and list, so index 3 is the first copy and index 5 is the folder change.
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[3], (Call{"copy_file", {"C:\\TORVA\\PROGS\\SOLVARN.EXE", c.target}}));
    EXPECT_EQ(calls[5], (Call{"change_dir", {c.folder}}));
  }
}

// Without a run folder the driver stages, lists and runs in the start folder
// and writes nowhere else.
TEST(Frame, MissingOrBlankRunFolderKeepsEverythingInTheStartFolder) {
  // No argument and an all-blank argument both give an empty run folder. There is then no
  // change_dir, and each copy targets the bare name.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"   "}}) {
    RecordingKit kit;
    kit.set_arguments(arguments);
    kit.add_file("C:\\TORVA\\PROGS\\SOLVARN.EXE", "solvarn");
    kit.add_file("C:\\TORVA\\PROGS\\kaldo_PELU.exe", "kaldo");
    kit.add_file("a.RUN");
    const auto result = run_frame(kit, kWithPause);

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->run_folder, "");
    EXPECT_EQ(result->pause_flag, ' ');
    const std::vector<Call> expected{
        {"initialise", {}},
        {"open_root_window", {"TORVA"}},
        {"argument", {"1"}},
        {"argument", {"2"}},
        {"copy_file", {"C:\\TORVA\\PROGS\\SOLVARN.EXE", "SOLVARN.exe"}},
        {"copy_file", {"C:\\TORVA\\PROGS\\kaldo_PELU.exe", "KALDO_pelu.exe"}},
        {"close_root_window", {}},
        {"list_files", {"*.RUN"}},
    };
    EXPECT_EQ(kit.calls(), expected);
    EXPECT_EQ(kit.content("SOLVARN.exe"), "solvarn");
    EXPECT_EQ(result->run_list, std::vector<std::string>{"a.RUN"});
  }
}

TEST(Frame, PauseFlagIsTheFirstCharacterOfArgumentTwo) {
  struct Case {
    std::vector<std::string> arguments;
    char flag;
  };
  // The flag is not trimmed: " 1" gives ' ' and "01" gives '0'. A missing argument 2 also gives '
  // '.
  const Case cases[] = {
      {{"run"}, ' '},       {{"run", "1"}, '1'},  {{"run", "1x"}, '1'},
      {{"run", "01"}, '0'}, {{"run", " 1"}, ' '}, {{"run", "yes"}, 'y'},
  };
  for (const Case& c : cases) {
    RecordingKit kit;
    kit.set_arguments(c.arguments);
    const auto result = run_frame(kit, kWithPause);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->pause_flag, c.flag) << c.arguments.size();
  }
}

TEST(Frame, RootWindowFailureEndsBeforeAnythingIsReadOrCopied) {
  RecordingKit kit;
  kit.set_arguments({"run", "1"});
  kit.set_root_window_fails();
  // No value is returned, and not even argument 1 is read.
  EXPECT_FALSE(run_frame(kit, kWithPause).has_value());
  const std::vector<Call> expected{{"initialise", {}}, {"open_root_window", {"TORVA"}}};
  EXPECT_EQ(kit.calls(), expected);
}

// The listing is made in the run folder, after the change, and comes in the
// selection order: equal keys need not keep the search order.
TEST(Frame, ListsTheRunFolderInSelectionOrder) {
  RecordingKit kit;
  kit.set_arguments({"run"});
  // start.RUN is not listed because the listing comes after the change into "run". Below, c.txt,
  // the hidden 0.RUN and the folder 1.RUN are left out too.
  kit.add_file("start.RUN");
  for (const char* name : {"b.RUN", "B.run", "c.txt", "a.RUN"})
    kit.add_file(std::string("run\\") + name);
  kit.add_file("run\\0.RUN", "", /*hidden=*/true);
  kit.add_folder("run\\1.RUN");
  const auto result = run_frame(kit, kWithPause);

  ASSERT_TRUE(result.has_value());
  // Selection puts a.RUN first by exchanging it with b.RUN, which then sits after B.run although
  // the two keys are equal.
  EXPECT_EQ(result->run_list, (std::vector<std::string>{"a.RUN", "B.run", "b.RUN"}));
}

// Failed copies and a failed folder change are passed over: every copy is
// tried, and the listing is made in the start folder.
TEST(Frame, GoesOnPastFailuresWithoutLookingAtThem) {
  RecordingKit kit;
  // The folder "missing" does not exist and SOLVARN.EXE is not installed, so one copy and the
  // folder change fail.
  kit.set_arguments({"missing"});
  kit.add_file("C:\\TORVA\\PROGS\\kaldo_PELU.exe");
  kit.add_file("here.RUN");
  const auto result = run_frame(kit, kWithPause);

  ASSERT_TRUE(result.has_value());
  // Nine calls are the full sequence, so nothing was skipped. The error state is left set, and the
  // current folder stays the start folder.
  EXPECT_EQ(kit.calls().size(), 9u);
  EXPECT_EQ(kit.current_folder(), "");
  EXPECT_NE(kit.error_state(), 0);
  EXPECT_EQ(result->run_list, std::vector<std::string>{"here.RUN"});
}

}  // namespace
}  // namespace torva::batch
