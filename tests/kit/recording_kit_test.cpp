// The fake's file system and program start stand in for the real layer in the
// drivers' tests, so its rules are checked here.
#include "tests/kit/recording_kit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torva::kit {
namespace {

using Names = std::vector<std::string>;

// Both files exist because add_file replaces only an exact spelling. Lookups then take the exact
// spelling first and otherwise the first entry added.
TEST(RecordingKit, NamesMatchWithoutLetterCaseExactMatchPreferred) {
  RecordingKit kit;
  kit.add_file("report.qzk", "lower");
  kit.add_file("REPORT.QZK", "upper");
  kit.add_folder("ABC.qzk");
  EXPECT_TRUE(kit.file_exists("Report.Qzk"));
  EXPECT_EQ(kit.content("REPORT.QZK"), "upper");
  EXPECT_EQ(kit.content("Report.qzk"), "lower");  // the first of the case-insensitive matches
  EXPECT_FALSE(kit.file_exists("abc.QZK"));       // a folder
  EXPECT_FALSE(kit.file_exists(""));
}

// A kNeverReplace rename onto an existing file fails with kErrorExists and leaves both files.
// kReplaceFile replaces the target and takes its new spelling. A rename onto a folder fails and
// keeps both entries.
TEST(RecordingKit, RenameNeverReplacesUnlessAskedAndNeverOntoAFolder) {
  RecordingKit kit;
  kit.add_file("ECORISKC.qzk", "new");
  kit.add_file("abc.RZK", "old");
  kit.add_folder("abc.SZK");
  kit.add_file("ecotoxc.qzk");

  kit.rename_file("ECORISKC.QZK", "ABC.RZK", RenameMode::kNeverReplace);
  EXPECT_EQ(kit.error_state(), kErrorExists);
  EXPECT_EQ(kit.content("abc.RZK"), "old");

  kit.rename_file("ECORISKC.QZK", "ABC.RZK", RenameMode::kReplaceFile);
  EXPECT_EQ(kit.content("ABC.RZK"), "new");
  EXPECT_FALSE(kit.file_exists("ecoriskc.qzk"));

  kit.rename_file("ECOTOXC.QZK", "ABC.SZK", RenameMode::kReplaceFile);
  EXPECT_TRUE(kit.has_file("ecotoxc.qzk"));
  EXPECT_TRUE(kit.has_folder("abc.szk"));
  EXPECT_EQ(kit.files_in(""),
            (Names{"ABC.RZK", "ecotoxc.qzk"}));  // the renamed file keeps its place
}

// "C1*.*" removes "C1" and "c1x.dat"; "*.qzv" removes "C2.qzv", "x.QZV" and the hidden "y.qzv";
// the folder "C1dir" is kept. A pattern that matches nothing gives kErrorNotFound.
TEST(RecordingKit, DeleteByPatternTakesHiddenFilesButNeverFolders) {
  RecordingKit kit;
  for (const char* name : {"C1", "c1x.dat", "C2.qzv", "keep.PDY", "x.QZV"}) kit.add_file(name);
  kit.add_file("y.qzv", "", /*hidden=*/true);
  kit.add_folder("C1dir");
  kit.delete_files("C1*.*");  // also matches names without a dot
  kit.delete_files("*.qzv");
  EXPECT_EQ(kit.files_in(""), (Names{"keep.PDY"}));
  EXPECT_TRUE(kit.has_folder("C1dir"));
  EXPECT_EQ(kit.error_state(), 0);
  kit.delete_files("*.err");
  EXPECT_EQ(kit.error_state(), kErrorNotFound);
}

// Spared patterns ignore letter case, so only "C1b.out" is deleted and the hidden "C1h.pdy" is
// kept. In the second call every match is spared, which counts as nothing found.
TEST(RecordingKit, DeleteSparesTheFilesOfTheSparedPattern) {
  RecordingKit kit;
  for (const char* name : {"C1a.PDY", "C1b.out", "C2a.pdy"}) kit.add_file(name);
  kit.add_file("C1h.pdy", "", /*hidden=*/true);
  const std::vector<std::string_view> spared{"*.PDY", "*.RZK"};
  kit.add_file("C1a.rzk");
  kit.delete_files("C1*.*", spared);
  EXPECT_EQ(kit.files_in(""), (Names{"C1a.PDY", "C2a.pdy", "C1h.pdy", "C1a.rzk"}));
  EXPECT_EQ(kit.error_state(), 0);
  kit.delete_files("C2*.*", spared);  // spared files alone: nothing to delete
  EXPECT_EQ(kit.files_in(""), (Names{"C1a.PDY", "C2a.pdy", "C1h.pdy", "C1a.rzk"}));
  EXPECT_EQ(kit.error_state(), kErrorNotFound);
  EXPECT_EQ(kit.calls().back(), (Call{"delete_files", {"C2*.*", "*.PDY", "*.RZK"}}));
}

// The hidden file and the folder are left out, and "b.run", rewritten after the others, still
// comes first.
TEST(RecordingKit, ListingSkipsHiddenFilesAndFoldersInSearchOrder) {
  RecordingKit kit;
  kit.add_file("b.run");
  kit.add_file(".a.RUN", "", /*hidden=*/true);
  kit.add_folder("d.RUN");
  kit.add_file("A.RUN");
  kit.add_file("b.run", "rewritten");  // keeps its place
  EXPECT_EQ(kit.list_files("*.RUN"), (Names{"b.run", "A.RUN"}));
  EXPECT_EQ(kit.list_files("?.r*"), (Names{"b.run", "A.RUN"}));
}

// The target, written with a doubled separator and in another case, resolves to the existing
// "run\velmo.exe", which is replaced in place. Copying onto the same file in another spelling
// gives kErrorSameFile, and copying into a missing folder gives kErrorNotFound and creates
// nothing.
TEST(RecordingKit, CopyReplacesButNeverOntoItselfNorIntoAMissingFolder) {
  RecordingKit kit;
  kit.add_file("C:\\TORVA\\PROGS\\VELMO.EXE", "model");
  kit.add_folder("run");
  kit.add_file("run\\velmo.exe", "stale");
  kit.copy_file("C:\\TORVA\\PROGS\\VELMO.EXE", "run\\\\VELMO.exe");
  EXPECT_EQ(kit.content("run\\velmo.exe"), "model");
  EXPECT_EQ(kit.files_in("run"), (Names{"velmo.exe"}));

  kit.copy_file("C:\\TORVA\\PROGS\\VELMO.EXE", "c:/torva/progs/velmo.exe");
  EXPECT_EQ(kit.error_state(), kErrorSameFile);
  EXPECT_EQ(kit.content("C:\\TORVA\\PROGS\\VELMO.EXE"), "model");

  kit.copy_file("C:\\TORVA\\PROGS\\VELMO.EXE", "nowhere\\VELMO.exe");
  EXPECT_EQ(kit.error_state(), kErrorNotFound);
  EXPECT_FALSE(kit.has_file("nowhere\\VELMO.exe"));
}

// A handler sees the current folder and the command line, and what it writes
// lands in the current folder.
TEST(RecordingKit, ProgramsRunTheirHandlerInTheCurrentFolder) {
  // The handler's file lands in "Run", the current folder. The program without a handler sets
  // kErrorNotFound, and its call is recorded with the flags as a number.
  RecordingKit kit;
  kit.add_folder("Run");
  std::vector<std::string> seen;
  kit.on_program("VELMO", [&](RecordingKit& k, std::string_view command_line) {
    seen.emplace_back(command_line);
    k.add_file("REPORT.QZK");
  });
  kit.change_dir("run");
  kit.run_command("velmo.EXE ABC.vlq ABC.tqv", kConsoleHidden | kWaitForEnd);
  kit.run_command("SOLVARN.EXE", 3);

  EXPECT_EQ(seen, Names{"velmo.EXE ABC.vlq ABC.tqv"});
  EXPECT_EQ(kit.files_in(""), Names{"REPORT.QZK"});  // "" is the current folder
  EXPECT_TRUE(kit.has_file("report.qzk"));
  EXPECT_EQ(kit.error_state(), kErrorNotFound);  // SOLVARN has no handler
  EXPECT_EQ(kit.calls().back(), (Call{"run_command", {"SOLVARN.EXE", "3"}}));
}

}  // namespace
}  // namespace torva::kit
