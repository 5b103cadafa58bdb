// The POSIX kit finds names without regard to letter case from indexes of
// the folders it looks in. No answer may be stale: a change made before a
// kit call, by a program the kit started or by anyone else, is seen by that
// call. Each case runs with the indexes, and again in a program that cannot
// start inotify (kit_folder_read_test), where every lookup reads the folder.
#include "kit/posix/folder_index.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "tests/kit/test_folder.h"

namespace torva::kit {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;
using Names = std::vector<std::string>;

constexpr unsigned kHiddenWait = kConsoleHidden | kWaitForEnd;

// Whether this program can start inotify, and so keep indexes of folders.
bool inotify_starts() {
  const int fd = inotify_init1(IN_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// The parameter, whether indexes are kept, names the cases of each program.
class FolderIndexes : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { kit_ = make_platform_kit(); }

  // A kit with a clear error state (a failure stays recorded until then).
  Kit& new_kit() {
    kit_ = make_platform_kit();
    return *kit_;
  }

  Names sorted_listing(std::string_view pattern) {
    Names names = kit_->list_files(pattern);
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TemporaryCurrentFolder folder_;
  std::unique_ptr<Kit> kit_;
};

INSTANTIATE_TEST_SUITE_P(IndexedOrRead, FolderIndexes, ::testing::Values(inotify_starts()),
                         [](const auto& param_info) {
                           return param_info.param ? "Indexed" : "Read";
                         });

// The programs' names change between the kit's calls: made by a program
// that the kit starts and waits for (file_changer, beside the test), or by
// the test itself.
void change_by_started_program(Kit& kit, const std::string& action, const std::string& name,
                               const std::string& new_name) {
  const int error_before = kit.error_state();
  kit.run_command("file_changer " + action + " " + name + " " + new_name, kHiddenWait);
  EXPECT_EQ(kit.error_state(), error_before) << action << " " << name;
}

void change_by_this_process(Kit&, const std::string& action, const std::string& name,
                            const std::string& new_name) {
  if (action == "create") write_file(name, "created");
  if (action == "remove") fs::remove(name);
  if (action == "rename") fs::rename(name, new_name);
}

struct ChangeMaker {
  const char* who;
  void (*change)(Kit&, const std::string& action, const std::string& name,
                 const std::string& new_name);
};
constexpr ChangeMaker kChangeMakers[] = {
    {"a started program", change_by_started_program},
    {"the test", change_by_this_process},
};

TEST_P(FolderIndexes, ChangesBetweenTwoCallsAreSeenAtOnce) {
  for (const ChangeMaker& maker : kChangeMakers) {
    SCOPED_TRACE(maker.who);
    const auto change = [&](const char* action, const char* name, const char* new_name = "") {
      maker.change(*kit_, action, name, new_name);
    };
    const test::TemporaryCurrentFolder run;
    write_file("R00001.RUN", "");
    EXPECT_FALSE(kit_->file_exists("report.qzk"));

    change("create", "REPORT.QZK");
    EXPECT_TRUE(kit_->file_exists("report.qzk"));

    // Renamed in other letter case: the old spelling is gone, the new one found.
    change("rename", "REPORT.QZK", "Report.qzk");
    EXPECT_EQ(sorted_listing("report.*"), (Names{"Report.qzk"}));
    new_kit().rename_file("REPORT.QZK", "R00001.QZK", RenameMode::kNeverReplace);
    EXPECT_EQ(kit_->error_state(), kErrorNone);
    EXPECT_EQ(read_file("R00001.QZK"), "created");
    EXPECT_FALSE(kit_->file_exists("report.qzk"));

    change("remove", "R00001.QZK");
    EXPECT_FALSE(kit_->file_exists("r00001.qzk"));
    kit_->rename_file("R00001.qzk", "R00002.QZK", RenameMode::kNeverReplace);
    EXPECT_EQ(kit_->error_state(), kErrorNotFound);

    change("create", "a.err");
    new_kit().delete_files("*.ERR");
    EXPECT_EQ(kit_->error_state(), kErrorNone);
    EXPECT_FALSE(fs::exists("a.err"));
    kit_->delete_files("*.ERR");
    EXPECT_EQ(kit_->error_state(), kErrorNotFound);
  }
}

TEST_P(FolderIndexes, ChangeOfCurrentFolderTakesTheNewFoldersNames) {
  fs::create_directory("Other");
  write_file("here.dat", "");
  write_file("Other/THERE.DAT", "");
  EXPECT_TRUE(kit_->file_exists("HERE.DAT"));
  EXPECT_FALSE(kit_->file_exists("there.dat"));

  kit_->change_dir("OTHER");
  EXPECT_FALSE(kit_->file_exists("HERE.DAT"));
  EXPECT_TRUE(kit_->file_exists("there.dat"));

  kit_->change_dir("..");
  EXPECT_TRUE(kit_->file_exists("HERE.DAT"));
  EXPECT_FALSE(kit_->file_exists("there.dat"));
}

// Each folder of a path is looked up in its parent as it is now: a folder
// renamed away and a new one made in its place, or one removed and made
// again, give the new folder's names. Paths reach the kit as the source of a
// copy and as a folder to change into.
TEST_P(FolderIndexes, PathsOfSeveralPartsFollowTheFoldersOnTheirWay) {
  // The content of the file that the path denotes, as a copy of it shows.
  const auto content_at = [&](const char* path) {
    fs::remove("copy.txt");
    kit_->copy_file(Path{path}, Path{"copy.txt"});
    return fs::exists("copy.txt") ? read_file("copy.txt") : "(none)";
  };
  fs::create_directories("Run/Sub");
  write_file("Run/Sub/File.TXT", "first");
  EXPECT_EQ(content_at("run\\SUB\\file.txt"), "first");

  fs::rename("Run", "Old");
  fs::create_directories("RUN/sub");
  write_file("RUN/sub/other.txt", "second");
  EXPECT_EQ(content_at("run\\SUB\\file.txt"), "(none)");
  EXPECT_EQ(content_at("run\\SUB\\OTHER.TXT"), "second");
  EXPECT_EQ(content_at("old\\sub\\FILE.TXT"), "first");

  fs::remove_all("RUN");
  EXPECT_EQ(content_at("run\\SUB\\OTHER.TXT"), "(none)");
  fs::create_directories("run/SUB");
  write_file("run/SUB/Third.txt", "third");
  EXPECT_EQ(content_at("Run\\Sub\\THIRD.TXT"), "third");
  EXPECT_EQ(content_at("Run\\Sub\\other.txt"), "(none)");
  new_kit().change_dir("RUN\\sub");
  EXPECT_EQ(kit_->error_state(), kErrorNone);
  EXPECT_EQ(sorted_listing("*.txt"), (Names{"Third.txt"}));
  kit_->delete_files("*.TXT");
  EXPECT_EQ(kit_->error_state(), kErrorNone);
  EXPECT_TRUE(fs::is_empty("."));
}

// The program search looks in the test's own folder, then in the current
// folder: a program put into either is found by the next start, and one
// taken away is missed by the next start.
TEST_P(FolderIndexes, ProgramSearchSeesProgramsComeAndGo) {
  const std::string name = "changer" + std::to_string(getpid());
  const fs::path own_copy = test::own_folder() / ("Own_" + name + ".EXE");
  const fs::path here_copy = folder_.path() / ("Here_" + name + ".Exe");
  for (const fs::path& copy : {own_copy, here_copy}) {
    SCOPED_TRACE(copy.string());
    const std::string command = copy.stem().string() + " create made.txt";
    kit_->run_command(command, kHiddenWait);
    EXPECT_EQ(kit_->error_state(), kErrorNotFound);

    fs::copy_file(test::own_folder() / "file_changer.exe", copy);
    new_kit().run_command(command, kHiddenWait);
    EXPECT_EQ(kit_->error_state(), kErrorNone);
    EXPECT_TRUE(fs::remove("made.txt"));

    fs::remove(copy);
    kit_->run_command(command, kHiddenWait);
    EXPECT_EQ(kit_->error_state(), kErrorNotFound);
    EXPECT_FALSE(fs::exists("made.txt"));
  }
}

// More changes between two calls than the system queues notices for: the
// notices after the queue filled are lost, so the folder must be read again.
TEST_P(FolderIndexes, ChangesBeyondTheNoticeQueueAreStillSeen) {
  int queue = 16384;
  std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queue;
  if (queue > 100000) GTEST_SKIP() << "the notice queue holds " << queue << " notices";
  write_file("a", "");
  EXPECT_TRUE(kit_->file_exists("A"));
  // Each rename queues two notices.
  for (int i = 0; i < queue / 2 + 10; ++i) {
    fs::rename("a", "b");
    fs::rename("b", "a");
  }
  fs::rename("a", "B");
  write_file("c", "");
  EXPECT_FALSE(kit_->file_exists("A"));
  EXPECT_TRUE(kit_->file_exists("b"));
  EXPECT_TRUE(kit_->file_exists("C"));
  EXPECT_EQ(sorted_listing("*"), (Names{"B", "c"}));
}

// An index passes over names on their last characters before it matches the
// whole pattern; it must take the same names as reading the folder does.
TEST_P(FolderIndexes, MatchTheSameNamesAsReadingTheFolder) {
  for (const char* name : {"a.err", "B.ERR", "c.err.bak", "err", "C1X", "C1.a", "ab", "aXb",
                           "a.b.c", ".hidden", ".ERR", "noext", "x.", "xy", "X?"}) {
    write_file(name, "");
  }
  fs::create_directory("dir.err");
  const auto matching = [](std::string_view pattern, posix::FolderRead how) {
    std::vector<posix::DirEntry> entries;
    EXPECT_EQ(posix::entries_matching("", pattern, how, entries), 0);
    Names names;
    for (const posix::DirEntry& entry : entries) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
  };
  for (const char* pattern : {"*.err", "*.ERR", "*ERR", "C1*.*", "?.err", "a*b", "*", "*.*", "*.",
                              "x?", ".*", "a.?", "*.b*", "err", "X?", "nothing*"}) {
    SCOPED_TRACE(pattern);
    const Names read = matching(pattern, posix::FolderRead::kDirect);
    EXPECT_EQ(matching(pattern, posix::FolderRead::kIndexed), read);
  }
  EXPECT_EQ(matching("*.err", posix::FolderRead::kIndexed),
            (Names{".ERR", "B.ERR", "a.err", "dir.err"}));
}

}  // namespace
}  // namespace torva::kit
