// The platform kit against its contract (kit.h), the same test on every
// platform: real files in a temporary folder, real child processes. The
// cases of the file system run against the recording fake too, so that the
// fake that the drivers' tests stand on keeps the real kits' rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "names/letter_case.h"
#include "tests/kit/recording_kit.h"
#include "tests/kit/test_folder.h"

namespace torva::kit {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::utf8;
using test::utf8_path;
using test::write_file;

// The files of a test and the kit that works on them. Paths are UTF-8 and
// relative to the kit's current folder.
class Files {
 public:
  virtual ~Files() = default;
  virtual Kit& kit() = 0;
  // The error state back to kErrorNone, the files as they are.
  virtual void clear_error_state() = 0;
  virtual void write(std::string_view path, std::string_view contents) = 0;
  virtual void make_folder(std::string_view path) = 0;
  virtual void make_hidden(std::string_view path) = 0;
  // The whole file; empty when there is none.
  virtual std::string read(std::string_view path) = 0;
  virtual bool exists(std::string_view path) = 0;
  virtual bool is_folder(std::string_view path) = 0;
  // True when the kit's current folder is this folder of the start folder.
  virtual bool is_current(std::string_view folder) = 0;
};

// The platform kit on real files in a temporary current folder.
class RealFiles final : public Files {
 public:
  Kit& kit() override { return *kit_; }
  void clear_error_state() override { kit_ = make_platform_kit(); }
  void write(std::string_view path, std::string_view contents) override {
    write_file(utf8_path(path), contents);
  }
  void make_folder(std::string_view path) override { fs::create_directory(utf8_path(path)); }
  void make_hidden(std::string_view path) override { test::make_hidden(utf8_path(path)); }
  std::string read(std::string_view path) override { return read_file(utf8_path(path)); }
  bool exists(std::string_view path) override { return fs::exists(utf8_path(path)); }
  bool is_folder(std::string_view path) override { return fs::is_directory(utf8_path(path)); }
  bool is_current(std::string_view folder) override {
    return fs::equivalent(fs::current_path(), folder_.path() / utf8_path(folder));
  }

 private:
  test::TemporaryCurrentFolder folder_;
  std::unique_ptr<Kit> kit_ = make_platform_kit();
};

// The recording fake on its own files.
class FakeFiles final : public Files {
 public:
  Kit& kit() override { return kit_; }
  void clear_error_state() override { kit_.clear_error_state(); }
  void write(std::string_view path, std::string_view contents) override {
    kit_.add_file(path, contents);
  }
  void make_folder(std::string_view path) override { kit_.add_folder(path); }
  void make_hidden(std::string_view path) override {
    kit_.add_file(path, kit_.content(path), /*hidden=*/true);
  }
  std::string read(std::string_view path) override { return kit_.content(path); }
  bool exists(std::string_view path) override {
    return kit_.has_file(path) || kit_.has_folder(path);
  }
  bool is_folder(std::string_view path) override { return kit_.has_folder(path); }
  bool is_current(std::string_view folder) override {
    return names::same_name_ignoring_case(kit_.current_folder(), folder);
  }

 private:
  RecordingKit kit_;
};

enum class KitKind { kReal, kFake };
void PrintTo(KitKind kind, std::ostream* out) {
  *out << (kind == KitKind::kReal ? "real" : "fake");
}

// The cases of the file system, once on the platform kit and once on the fake.
class KitFiles : public ::testing::TestWithParam<KitKind> {
 protected:
  void SetUp() override {
    if (GetParam() == KitKind::kReal) {
      files_ = std::make_unique<RealFiles>();
    } else {
      files_ = std::make_unique<FakeFiles>();
    }
  }
  void TearDown() override { files_.reset(); }

  Kit& kit() { return files_->kit(); }
  void write(std::string_view path, std::string_view contents = "") {
    files_->write(path, contents);
  }
  std::vector<std::string> sorted_listing(std::string_view pattern) {
    std::vector<std::string> names = kit().list_files(pattern);
    std::sort(names.begin(), names.end());
    return names;
  }

  std::unique_ptr<Files> files_;
};

INSTANTIATE_TEST_SUITE_P(RealAndFake, KitFiles, ::testing::Values(KitKind::kReal, KitKind::kFake),
                         [](const ::testing::TestParamInfo<KitKind>& kind) {
                           return kind.param == KitKind::kReal ? "real" : "fake";
                         });

// --- listing ---------------------------------------------------------------

TEST_P(KitFiles, ListingTakesPlainVisibleFilesIgnoringCase) {
  write("a.rzk");
  write("B.RZK");
  write("c.rzk.bak");
  write("c.rz");
  write("d.txt");
  files_->make_folder("folder.rzk");
  write(".hidden.rzk");
  files_->make_hidden(".hidden.rzk");

  EXPECT_EQ(sorted_listing("*.rzk"), (std::vector<std::string>{"B.RZK", "a.rzk"}));
  EXPECT_EQ(sorted_listing("*.RZK   "), (std::vector<std::string>{"B.RZK", "a.rzk"}));
  EXPECT_EQ(sorted_listing("?.Rzk"), (std::vector<std::string>{"B.RZK", "a.rzk"}));
  EXPECT_EQ(kit().error_state(), kErrorNone);
}

TEST_P(KitFiles, ListingPatternEndingInDotStarAlsoTakesNamesWithoutDot) {
  write("C1X");
  write("C1.a");
  write("C2.a");
  EXPECT_EQ(sorted_listing("c1*.*"), (std::vector<std::string>{"C1.a", "C1X"}));
}

TEST_P(KitFiles, ListingWithoutMatchIsEmpty) {
  write("a.txt");
  EXPECT_TRUE(kit().list_files("*.rzk").empty());
  EXPECT_EQ(kit().error_state(), kErrorNone);
}

// A pattern matches a file's long name alone. Windows also keeps an 8.3 short
// name for a long one ("model.errata" is "MODEL~1.ERR") and its folder
// search matches that too; wine makes up short names the same way.
TEST_P(KitFiles, PatternsMatchTheLongNameAlone) {
  const std::vector<std::string> others{
      "model.errata",       "notes.wrnx",        "field.eec2",         "soil.silt", "old.RUNbak",
      "LONGNAMEDFILE.RUNX", "mydata.qzv_backup", "report copy.qzvold", "ab.rzkold"};
  for (const std::string& name : others) write(name);
  write("RUN001.RUN");
  EXPECT_EQ(sorted_listing("*.RUN"), std::vector<std::string>{"RUN001.RUN"});
  for (const char* pattern : {"*.err", "*.wrn", "*.eec", "*.sil", "*.qzv", "*.rzk"}) {
    SCOPED_TRACE(pattern);
    EXPECT_TRUE(kit().list_files(pattern).empty());
    files_->clear_error_state();
    kit().delete_files(pattern);
    EXPECT_EQ(kit().error_state(), kErrorNotFound);
  }
  // Spared by a long name alone: every other file goes.
  const std::vector<std::string_view> spared{"*.RUN", "*.rzk", "*.qzv"};
  kit().delete_files("*", spared);
  EXPECT_EQ(sorted_listing("*"), std::vector<std::string>{"RUN001.RUN"});
}

// --- file tests ------------------------------------------------------------

TEST_P(KitFiles, FileExistsOnlyForAFileIgnoringCase) {
  write("Report.QZK");
  files_->make_folder("dir.qzk");
  const struct {
    const char* name;
    bool exists;
  } cases[] = {
      {"Report.QZK", true},   {"report.qzk", true}, {"REPORT.QZK   ", true}, {"dir.qzk", false},
      {"missing.qzk", false}, {"", false},          {"   ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(kit().file_exists(c.name), c.exists) << c.name;
}

// Every entry counts, where the listing of files passes folders and hidden
// ones over.
TEST_P(KitFiles, EntryNamesTakeFilesFoldersAndHiddenEntries) {
  EXPECT_TRUE(kit().entry_names().empty());
  write("X_PARENT.TXT");
  write(".hidden.txt");
  files_->make_hidden(".hidden.txt");
  files_->make_folder("Folder.txt");
  std::vector<std::string> names = kit().entry_names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".hidden.txt", "Folder.txt", "X_PARENT.TXT"}));
  EXPECT_EQ(kit().error_state(), kErrorNone);
}

// --- names in any script ---------------------------------------------------

std::string repeated(std::u8string_view text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += utf8(text);
  return all;
}

// Cyrillic, CJK and Latin-1 letters, outside any one ANSI code page of
// Windows, where the kit's programs (this test among them) carry the
// manifest that makes UTF-8 their code page. The long path takes more than
// 259 bytes in UTF-8 but fewer than 259 characters. A name field keeps whole
// characters.
TEST_P(KitFiles, NamesInAnyScriptStayWhole) {
  const std::string folder = utf8(u8"Папка 中文 été");
  const std::string report = utf8(u8"Жаба 模拟 Größte.rzk");
  files_->make_folder(folder);
  write(folder + "/" + report, "risk report");

  kit().change_dir(folder);
  ASSERT_EQ(kit().error_state(), kErrorNone);
  EXPECT_EQ(kit().list_files("*.RZK"), std::vector<std::string>{report});
  EXPECT_EQ(kit().entry_names(), std::vector<std::string>{report});
  EXPECT_TRUE(kit().file_exists(report));
  const std::string copy = utf8(u8"Копия.rzk");
  const std::string renamed = utf8(u8"中文.RZK");
  kit().copy_file(report, copy);
  kit().rename_file(copy, renamed, RenameMode::kNeverReplace);
  EXPECT_EQ(kit().error_state(), kErrorNone);
  EXPECT_EQ(sorted_listing("*"), (std::vector<std::string>{report, renamed}));
  EXPECT_EQ(files_->read(renamed), "risk report");
  kit().delete_files(utf8(u8"中*"));
  EXPECT_EQ(kit().error_state(), kErrorNone);
  EXPECT_EQ(sorted_listing("*"), std::vector<std::string>{report});

  const std::string long_folder = repeated(u8"ж", 100);
  const std::string long_name = repeated(u8"ё", 80) + ".rzk";
  files_->make_folder(long_folder);
  kit().copy_file(Path{report}, Path{long_folder + "\\" + long_name});
  EXPECT_EQ(kit().error_state(), kErrorNone);
  kit().change_dir(long_folder);
  EXPECT_EQ(kit().list_files("*.rzk"), std::vector<std::string>{long_name});
  kit().delete_files("*.rzk");
  kit().change_dir("..");
  EXPECT_FALSE(files_->exists(long_folder + "/" + long_name));
  EXPECT_EQ(kit().error_state(), kErrorNone);

  EXPECT_EQ(name_field(report, 6), utf8(u8"Жаба 模"));
}

// --- rename ----------------------------------------------------------------

// The water model's three reports beside an older risk report of the run and
// a folder in the way of the third new name.
void write_water_model_reports(Files& files) {
  files.write("REPORT.QZK", "report");
  files.write("ECORISKC.QZK", "risk");
  files.write("ecotoxc.qzk", "tox");
  files.write("run001.rzk", "older risk");
  files.make_folder("RUN001.SZK");
}

TEST_P(KitFiles, RenameIgnoresCaseAndNeverReplaces) {
  write_water_model_reports(*files_);

  kit().rename_file("report.qzk", "RUN001.QZK  ", RenameMode::kNeverReplace);
  EXPECT_EQ(kit().error_state(), kErrorNone);
  EXPECT_EQ(sorted_listing("*.qzk"),
            (std::vector<std::string>{"ECORISKC.QZK", "RUN001.QZK", "ecotoxc.qzk"}));
  EXPECT_EQ(files_->read("RUN001.QZK"), "report");

  kit().rename_file("ECORISKC.QZK", "RUN001.RZK", RenameMode::kNeverReplace);
  EXPECT_EQ(kit().error_state(), kErrorExists);
  EXPECT_EQ(files_->read("ECORISKC.QZK"), "risk");
  EXPECT_EQ(sorted_listing("run001.rzk"), (std::vector<std::string>{"run001.rzk"}));
  EXPECT_EQ(files_->read("run001.rzk"), "older risk");

  kit().rename_file("ecotoxc.qzk", "RUN001.SZK", RenameMode::kNeverReplace);
  EXPECT_NE(kit().error_state(), kErrorNone);
  EXPECT_EQ(files_->read("ecotoxc.qzk"), "tox");
  EXPECT_TRUE(files_->is_folder("RUN001.SZK"));

  kit().rename_file("missing.qzk", "RUN002.QZK", RenameMode::kNeverReplace);
  EXPECT_EQ(kit().error_state(), kErrorNotFound);
  EXPECT_FALSE(files_->exists("RUN002.QZK"));
}

TEST_P(KitFiles, RenameInReplaceModeReplacesAFileButNotAFolder) {
  write_water_model_reports(*files_);

  kit().rename_file("ECORISKC.QZK", "RUN001.RZK", RenameMode::kReplaceFile);
  EXPECT_EQ(kit().error_state(), kErrorNone);
  EXPECT_FALSE(kit().file_exists("ECORISKC.QZK"));
  const std::vector<std::string> risk = sorted_listing("run001.rzk");
  ASSERT_EQ(risk.size(), 1u);
  EXPECT_EQ(files_->read(risk.front()), "risk");

  kit().rename_file("ecotoxc.qzk", "run001.szk", RenameMode::kReplaceFile);
  EXPECT_EQ(kit().error_state(), kErrorIsFolder);
  EXPECT_EQ(files_->read("ecotoxc.qzk"), "tox");
  EXPECT_TRUE(files_->is_folder("RUN001.SZK"));
}

TEST_P(KitFiles, RenameToAnotherCaseOfTheSameNameIsNoClash) {
  write("report.qzk", "report");
  kit().rename_file("report.qzk", "REPORT.QZK", RenameMode::kNeverReplace);
  EXPECT_EQ(kit().error_state(), kErrorNone);
  // Windows gives the file the new spelling (wine may keep the old one).
  const std::vector<std::string> names = kit().list_files("*.qzk");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(files_->read(names.front()), "report");
}

// --- delete ----------------------------------------------------------------

TEST_P(KitFiles, DeleteTakesHiddenFilesAndLeavesFoldersAndOthers) {
  write("a.wrn");
  write("B.WRN");
  write(".hidden.wrn");
  files_->make_hidden(".hidden.wrn");
  files_->make_folder("dir.wrn");
  write("dir.wrn/inner.wrn");
  write("keep.txt");

  kit().delete_files("*.WRN  ");
  EXPECT_EQ(kit().error_state(), kErrorNone);
  EXPECT_FALSE(files_->exists("a.wrn"));
  EXPECT_FALSE(files_->exists("B.WRN"));
  EXPECT_FALSE(files_->exists(".hidden.wrn"));
  EXPECT_TRUE(files_->exists("dir.wrn/inner.wrn"));
  EXPECT_TRUE(files_->exists("keep.txt"));
}

TEST_P(KitFiles, DeleteByNameIgnoresCaseAndNoMatchIsRecorded) {
  write("report.QZK");
  write("other.qzk");
  kit().delete_files("REPORT.qzk");
  EXPECT_EQ(sorted_listing("*"), (std::vector<std::string>{"other.qzk"}));
  EXPECT_EQ(kit().error_state(), kErrorNone);

  kit().delete_files("*.err");
  EXPECT_EQ(kit().error_state(), kErrorNotFound);
  EXPECT_EQ(sorted_listing("*"), (std::vector<std::string>{"other.qzk"}));
}

// The spared files are those whose names the spared patterns match, hidden
// ones included; "C1 long name.pdyz" is no input, whatever its short name.
TEST_P(KitFiles, DeleteSparesWhatTheSparedPatternsMatch) {
  for (const char* name : {"C1a.PDY", "c1b.pdy", "C1 long name.pdyz", "C1x.out", "C1y", "C2.PDY",
                           "C1x.RZK", "C1x_Parent.TXT"}) {
    write(name);
  }
  write("C1h.out");
  files_->make_hidden("C1h.out");
  const std::vector<std::string> spared{"C1a.PDY", "C1x.RZK", "C1x_Parent.TXT", "C2.PDY",
                                        "c1b.pdy"};
  const std::vector<std::string_view> patterns{"*.PDY  ", "*.rzk", "*_parent.txt"};

  kit().delete_files("C1*.*  ", patterns);
  EXPECT_EQ(kit().error_state(), kErrorNone);
  EXPECT_EQ(sorted_listing("*"), spared);
  EXPECT_FALSE(files_->exists("C1h.out"));

  kit().delete_files("C1*.*", patterns);
  EXPECT_EQ(kit().error_state(), kErrorNotFound);
  EXPECT_EQ(sorted_listing("*"), spared);
}

// --- copy ------------------------------------------------------------------

TEST_P(KitFiles, CopyReplacesATargetOfAnyCase) {
  files_->make_folder("progs");
  write("progs/VELMO.EXE", "new program");
  write("velmo.exe", "old program");

  kit().copy_file(Path{"PROGS\\velmo.exe  "}, Path{"VELMO.exe  "});
  EXPECT_EQ(kit().error_state(), kErrorNone);
  const std::vector<std::string> copies = sorted_listing("velmo.exe");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(files_->read(copies.front()), "new program");
  EXPECT_EQ(files_->read("progs/VELMO.EXE"), "new program");
}

TEST_P(KitFiles, CopyOntoTheSameFileLeavesItIntact) {
  write("data.daf", "precious");
  kit().copy_file("data.daf", "data.daf");
  EXPECT_EQ(kit().error_state(), kErrorNone);
  for (const char* other_spelling : {"DATA.DAF", ".\\data.daf", "./Data.daf"}) {
    SCOPED_TRACE(other_spelling);
    files_->clear_error_state();
    kit().copy_file(Path{"data.daf"}, Path{other_spelling});
    EXPECT_EQ(kit().error_state(), kErrorSameFile);
    EXPECT_EQ(files_->read("data.daf"), "precious");
    EXPECT_EQ(kit().list_files("*.daf"), (std::vector<std::string>{"data.daf"}));
  }
}

TEST_P(KitFiles, FailedCopyLeavesTheTargetAsItWas) {
  write("target.daf", "kept");
  files_->make_folder("folder.daf");
  write("source.daf", "new");

  kit().copy_file("missing.daf", "target.daf");
  EXPECT_EQ(kit().error_state(), kErrorNotFound);
  EXPECT_EQ(files_->read("target.daf"), "kept");

  kit().copy_file(Path{"source.daf"}, Path{"no-such-folder\\target.daf"});
  EXPECT_EQ(kit().error_state(), kErrorNotFound);

  files_->clear_error_state();
  kit().copy_file("source.daf", "folder.daf");
  EXPECT_NE(kit().error_state(), kErrorNone);
  EXPECT_TRUE(files_->is_folder("folder.daf"));
  EXPECT_EQ(sorted_listing("*"), (std::vector<std::string>{"source.daf", "target.daf"}));
}

// --- current folder --------------------------------------------------------

TEST_P(KitFiles, ChangeDirIgnoresCaseAndAFailureKeepsTheFolder) {
  files_->make_folder("Run Folder");
  kit().change_dir("run folder  ");
  EXPECT_EQ(kit().error_state(), kErrorNone);
  EXPECT_TRUE(files_->is_current("Run Folder"));

  kit().change_dir("missing");
  EXPECT_EQ(kit().error_state(), kErrorNotFound);
  EXPECT_TRUE(files_->is_current("Run Folder"));
}

// --- the platform kit alone: rights, the trace file, the message box, long
// paths, the root window and programs ----------------------------------------

class KitContract : public ::testing::Test {
 protected:
  void SetUp() override { kit_ = make_platform_kit(); }
  void TearDown() override { kit_.reset(); }

  std::vector<std::string> sorted_listing(std::string_view pattern) {
    std::vector<std::string> names = kit_->list_files(pattern);
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TemporaryCurrentFolder folder_;  // the current folder while a test runs
  std::unique_ptr<Kit> kit_;
};

// --- trace file ------------------------------------------------------------

TEST_F(KitContract, TraceFileIsCreatedAtFirstLineReplacingAnOldOne) {
  write_file("debug", "old contents that must go\r\n");
  kit_->trace_line("fp10=1.9000");
  EXPECT_EQ(read_file("debug"), "fp10=1.9000\r\n");  // readable while the kit holds it open
  kit_->trace_line("frc1=0.90000");
  EXPECT_EQ(read_file("debug"), "fp10=1.9000\r\nfrc1=0.90000\r\n");
}

TEST_F(KitContract, NoTraceLineLeavesTheTraceFileAlone) {
  write_file("debug", "earlier run\r\n");
  kit_.reset();
  EXPECT_EQ(read_file("debug"), "earlier run\r\n");
  EXPECT_FALSE(fs::exists("debug.txt"));
}

TEST_F(KitContract, TraceFileFallsBackWhenANameIsAFolder) {
  struct Case {
    std::vector<std::string> folders;
    std::string used;  // empty: every line dropped
  };
  const Case cases[] = {
      {{"debug"}, "debug.txt"},
      {{"debug", "debug.txt"}, "debug.dat"},
      {{"debug", "debug.txt", "debug.dat"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folders.size());
    test::TemporaryCurrentFolder inner;
    for (const std::string& name : c.folders) fs::create_directory(name);
    std::unique_ptr<Kit> kit = make_platform_kit();
    kit->trace_line("x=1");
    if (!c.used.empty()) {
      EXPECT_EQ(read_file(c.used), "x=1\r\n");
      continue;
    }
    // Opening is tried once: with the names free again, lines still go nowhere.
    for (const std::string& name : c.folders) fs::remove(name);
    kit->trace_line("x=2");
    kit.reset();
    EXPECT_TRUE(fs::is_empty(fs::current_path()));
  }
}

// --- message box -----------------------------------------------------------

TEST_F(KitContract, MessageBoxWithoutTerminalReturnsAtOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "the real box needs a person or a window robot";
#else
  const test::StdinFromNullDevice no_terminal;
  ::testing::internal::CaptureStderr();
  kit_->message_box(Icon::kExclamation, "Press OK to go on.   ", "Messaqe ");
  kit_->message_box(Icon::kInformation, "An error occurred.", " ");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Messaqe: Press OK to go on.\nAn error occurred.\n");
#endif
}

// Read-only is the attribute on Win32, which the system keeps apart from a
// file that another program holds; on POSIX it is the rights, which do not
// bind a process with root rights.
TEST_F(KitContract, ReadOnlyFileIsTheAttributeOrTheRights) {
  write_file("writable.txt", "");
  write_file("read-only.txt", "");
  test::make_read_only("read-only.txt");
  fs::create_directory("folder.txt");
#ifdef _WIN32
  EXPECT_TRUE(kit_->read_only_file("READ-ONLY.TXT  "));
#else
  const bool writable = std::ofstream("read-only.txt", std::ios::app).is_open();
  EXPECT_EQ(kit_->read_only_file("READ-ONLY.TXT  "), !writable);
#endif
  EXPECT_FALSE(kit_->read_only_file("writable.txt"));
  EXPECT_FALSE(kit_->read_only_file("folder.txt"));
  EXPECT_FALSE(kit_->read_only_file("missing.txt"));
}

// The system refuses to delete a read-only file on Windows; POSIX deletes by
// the rights on the folder, not on the file.
TEST_F(KitContract, DeleteOfAReadOnlyFileFollowsThePlatform) {
  write_file("read-only.wrn", "");
  test::make_read_only("read-only.wrn");
  write_file("other.wrn", "");
  kit_->delete_files("*.wrn");
  EXPECT_FALSE(fs::exists("other.wrn"));
#ifdef _WIN32
  EXPECT_TRUE(fs::exists("read-only.wrn"));
  EXPECT_EQ(kit_->error_state(), kErrorAccessDenied);
#else
  EXPECT_FALSE(fs::exists("read-only.wrn"));
  EXPECT_EQ(kit_->error_state(), kErrorNone);
#endif
}

// Where the file system decides which names are one, it finds a file under
// another spelling of its name; elsewhere it tells the spellings apart, and
// the program must find the file itself.
TEST_F(KitContract, FileSystemDecidesLetterCaseWhereItFindsOtherSpellings) {
  write_file("report_parent.txt", "");
  EXPECT_EQ(fs::exists(file_path("REPORT_Parent.TXT")), file_system_decides_letter_case());
}

TEST_F(KitContract, PathLongerThanThePlatformTakesFailsCleanly) {
  write_file("a.txt", "a");
  const std::string long_name(300, 'n');
  kit_->copy_file("a.txt", long_name);
  EXPECT_EQ(kit_->error_state(), kErrorNameTooLong);
  EXPECT_FALSE(kit_->file_exists(long_name));
  EXPECT_EQ(sorted_listing("*"), (std::vector<std::string>{"a.txt"}));
}

// --- names and paths --------------------------------------------------------

// A name is one entry of the current folder. A name that holds a folder
// separator (on Windows also a drive colon) can be no entry's name: it
// denotes none, and nothing outside the current folder changes.
TEST_F(KitContract, NameWithAFolderPartDenotesNoEntry) {
  fs::create_directory("sub");
  write_file("sub/AB.RUN", "in the subfolder");
  write_file("source.txt", "source");
  std::vector<std::string> names = {"sub/AB.RUN", "sub/../source.txt"};
#ifdef _WIN32
  names.insert(names.end(), {"sub\\AB.RUN", ".\\source.txt", "C:source.txt"});
#endif
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(kit_->file_exists(name));
    EXPECT_FALSE(kit_->read_only_file(name));
    std::unique_ptr<Kit> kit = make_platform_kit();
    kit->copy_file("source.txt", name);
    EXPECT_EQ(kit->error_state(), kErrorNotFound);
    kit = make_platform_kit();
    kit->rename_file("source.txt", name, RenameMode::kReplaceFile);
    EXPECT_EQ(kit->error_state(), kErrorNotFound);
    kit->delete_files(name);
    EXPECT_EQ(read_file("sub/AB.RUN"), "in the subfolder");
    EXPECT_EQ(read_file("source.txt"), "source");
  }
  EXPECT_EQ(sorted_listing("*"), std::vector<std::string>{"source.txt"});
}

#ifndef _WIN32
// On POSIX a backslash, a drive letter and ".." are characters of a name
// like any other: each of these names is an entry of the current folder,
// created, found, renamed and deleted there, and the folders that the same
// text would name as a path are never touched.
TEST_F(KitContract, PosixNameWithBackslashOrDriveIsAnEntry) {
  fs::create_directory("sub");
  write_file("sub/AB.RUN", "in the subfolder");
  write_file("source.txt", "source");
  for (const std::string name : {"sub\\AB.RUN", "C:x.RUN", "..\\x.RUN", "\\tmp\\V.PDY"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<Kit> kit = make_platform_kit();
    kit->copy_file("source.txt", name);
    EXPECT_TRUE(kit->file_exists(name));
    EXPECT_EQ(read_file(name), "source");
    const std::string renamed = name + ".2";
    kit->rename_file(name, renamed, RenameMode::kNeverReplace);
    EXPECT_EQ(read_file(renamed), "source");
    std::vector<std::string> entries = kit->entry_names();
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> expected{renamed, "source.txt", "sub"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries, expected);
    kit->delete_files(renamed);
    EXPECT_EQ(kit->error_state(), kErrorNone);
    EXPECT_EQ(sorted_listing("*"), std::vector<std::string>{"source.txt"});
  }
  EXPECT_EQ(read_file("sub/AB.RUN"), "in the subfolder");
}
#endif

// --- root window and arguments ---------------------------------------------

TEST_F(KitContract, RootWindowIsCreatedHiddenAndClosed) {
  kit_->initialise();
  kit_->initialise();
  ASSERT_TRUE(kit_->open_root_window("TORVA   "));
  EXPECT_TRUE(test::no_visible_window_titled("TORVA"));
  kit_->close_root_window();
  EXPECT_EQ(kit_->error_state(), kErrorNone);
}

TEST_F(KitContract, ArgumentBeyondTheCommandLineIsEmpty) { EXPECT_EQ(kit_->argument(1000), ""); }

// --- starting programs -----------------------------------------------------

// What child_probe wrote about its start: the values of the lines that begin
// with the key, brackets removed.
std::vector<std::string> probe_values(std::string_view key) {
  std::vector<std::string> values;
  std::istringstream in(read_file("probe.txt"));
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with(key) || line.size() < key.size() + 1) continue;
    std::string value = line.substr(key.size() + 1);
    if (value.size() >= 2 && value.front() == '[' && value.back() == ']') {
      value = value.substr(1, value.size() - 2);
    }
    values.push_back(value);
  }
  return values;
}

TEST_F(KitContract, ProgramStartedHiddenIsWaitedFor) {
  kit_->run_command("child_probe one \"two words\"   ", kConsoleHidden | kWaitForEnd);
  EXPECT_EQ(kit_->error_state(), kErrorNone);
  ASSERT_TRUE(fs::exists("probe.txt")) << "the call returned before the program ended";
  EXPECT_EQ(probe_values("argv"), (std::vector<std::string>{"one", "two words"}));
  EXPECT_EQ(probe_values("kit"), (std::vector<std::string>{"one", "two words"}));
  ASSERT_EQ(probe_values("folder").size(), 1u);
  EXPECT_TRUE(fs::equivalent(probe_values("folder").front(), folder_.path()));
  EXPECT_EQ(probe_values("console"), (std::vector<std::string>{"hidden"}));
}

TEST_F(KitContract, ProgramStartedShownIsWaitedFor) {
  kit_->run_command("CHILD_PROBE shown", kWaitForEnd);
  EXPECT_EQ(kit_->error_state(), kErrorNone);
  ASSERT_TRUE(fs::exists("probe.txt")) << "the call returned before the program ended";
  EXPECT_EQ(probe_values("argv"), (std::vector<std::string>{"shown"}));
  EXPECT_EQ(probe_values("console"), (std::vector<std::string>{"shown"}));
}

TEST_F(KitContract, CommandWordsReachTheProgramAsWrittenWithNoShell) {
  kit_->run_command(
      "child_probe \"two words\" semi;colon $HOME a&b c|d e>f \"x;touch pwned\" `touch pwned` " +
          utf8(u8"Жаба \"模拟 运行\" été"),
      kConsoleHidden | kWaitForEnd);
  ASSERT_TRUE(fs::exists("probe.txt"));
  const std::vector<std::string> words{"two words",
                                       "semi;colon",
                                       "$HOME",
                                       "a&b",
                                       "c|d",
                                       "e>f",
                                       "x;touch pwned",
                                       "`touch",
                                       "pwned`",
                                       utf8(u8"Жаба"),
                                       utf8(u8"模拟 运行"),
                                       utf8(u8"été")};
  EXPECT_EQ(probe_values("argv"), words);
  EXPECT_EQ(probe_values("kit"), words);
  EXPECT_FALSE(fs::exists("f"));
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(KitContract, ProgramSearchTakesTheCallersFolderFirstThenTheCurrentFolder) {
  // A file of the probe's name in the current folder is passed over: the
  // probe beside the running program comes first.
  write_file("child_probe.exe", "this is no program\n");
  kit_->run_command("child_probe first", kConsoleHidden | kWaitForEnd);
  EXPECT_EQ(kit_->error_state(), kErrorNone);
  EXPECT_EQ(probe_values("argv"), (std::vector<std::string>{"first"}));

  // A program found only in the current folder, its name in another case and
  // without ".exe".
  fs::remove("probe.txt");
  kit_->copy_file(Path{(test::own_folder() / "child_probe.exe").string()}, Path{"Probe_Copy.EXE"});
  ASSERT_EQ(kit_->error_state(), kErrorNone);
  kit_->run_command("PROBE_COPY second", kConsoleHidden | kWaitForEnd);
  EXPECT_EQ(kit_->error_state(), kErrorNone);
  EXPECT_EQ(probe_values("argv"), (std::vector<std::string>{"second"}));
}

TEST_F(KitContract, ProgramThatCannotBeStartedReturnsAtOnce) {
  kit_->run_command("no_such_program_anywhere x", kConsoleHidden | kWaitForEnd);
  EXPECT_EQ(kit_->error_state(), kErrorNotFound);

  write_file("broken.exe", "this is no program\n");
  test::make_executable("broken.exe");
  kit_->run_command("broken", kConsoleHidden | kWaitForEnd);
  EXPECT_EQ(kit_->error_state(), kErrorCannotStart);
}

TEST_F(KitContract, BlankCommandDoesNothing) {
  kit_->run_command("     ", kConsoleHidden | kWaitForEnd);
  EXPECT_EQ(kit_->error_state(), kErrorNone);
}

}  // namespace
}  // namespace torva::kit
