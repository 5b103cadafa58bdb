// How the POSIX kit reads Windows-form names and command lines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/posix/posix_paths.h"
#include "kit/posix/runtime_argv.h"
#include "tests/kit/test_folder.h"

namespace torva::kit::posix {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// Each case pairs a raw command line with the exact words expected, in order, empty words
// included.
struct ArgvCase {
  const char* line;
  Words words;
};

// The words a Windows program's C runtime makes of its command line.
TEST(RuntimeArgv, SplitsLikeTheWindowsRuntime) {
  const ArgvCase cases[] = {
      {"VELMO RUN001.vlq RUN001.tqv", {"VELMO", "RUN001.vlq", "RUN001.tqv"}},
      {"QZVSCR.EXE 1 C:\\runs\\batch one\\", {"QZVSCR.EXE", "1", "C:\\runs\\batch", "one\\"}},
      {"p \"a b\"  c\t d", {"p", "a b", "c", "d"}},
      {"p\tx", {"p", "x"}},
      {"\"C:\\Program Files\\x.exe\" y", {"C:\\Program Files\\x.exe", "y"}},
      {"p \"\" x", {"p", "", "x"}},
      {"p \"unterminated word", {"p", "unterminated word"}},
      // Backslashes count only before a double quote.
      {"p a\\\\b c\\", {"p", "a\\\\b", "c\\"}},
      {"p a\\\"b", {"p", "a\"b"}},
      {"p a\\\\\"b c\"", {"p", "a\\b c"}},
      {"p a\\\\\\\"b", {"p", "a\\\"b"}},
      // Two quotes inside quotes give one.
      {"p \"a\"\"b\" c", {"p", "a\"b", "c"}},
      // Shell characters are plain characters.
      {"p a;b $HOME `x` 'q r' a&b c|d e>f",
       {"p", "a;b", "$HOME", "`x`", "'q", "r'", "a&b", "c|d", "e>f"}},
  };
  // The line is printed in brackets so that leading or trailing blanks show up in a failure
  // message.
  for (const ArgvCase& c : cases) {
    EXPECT_EQ(runtime_argv(c.line), c.words) << "line: [" << c.line << "]";
  }
}

// Saves TORVA_DRIVE_C before each test and puts it back afterwards, so a test that sets or clears
// the variable does not affect later tests.
class DriveSetting : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = getenv("TORVA_DRIVE_C")) saved_ = old;
  }
  void TearDown() override {
    if (saved_.empty()) {
      unsetenv("TORVA_DRIVE_C");
    } else {
      setenv("TORVA_DRIVE_C", saved_.c_str(), 1);
    }
  }
  std::string saved_;
};

// Drive C, in either letter case and with or without a separator after the colon, maps to the
// folder of the setting. Backslashes become slashes one for one, so doubled ones stay doubled, and
// any other drive keeps its letter and colon.
TEST_F(DriveSetting, DriveCIsTheFolderOfTheSetting) {
  setenv("TORVA_DRIVE_C", "/srv/torva-c", 1);
  EXPECT_EQ(to_posix_path("C:\\TORVA\\PROGS\\VELMO.EXE"), "/srv/torva-c/TORVA/PROGS/VELMO.EXE");
  EXPECT_EQ(to_posix_path("c:\\TORVA"), "/srv/torva-c/TORVA");
  EXPECT_EQ(to_posix_path("C:TORVA"), "/srv/torva-c/TORVA");
  EXPECT_EQ(to_posix_path("C:"), "/srv/torva-c");
  EXPECT_EQ(to_posix_path("/tmp/run\\VELMO.exe"), "/tmp/run/VELMO.exe");
  EXPECT_EQ(to_posix_path("run\\\\b1\\x"), "run//b1/x");
  EXPECT_EQ(to_posix_path("D:\\x"), "D:/x");
}

// An unset variable and one set to an empty string both fall back to the folder below HOME.
TEST_F(DriveSetting, DefaultDriveCIsBelowHome) {
  unsetenv("TORVA_DRIVE_C");
  const char* home = getenv("HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(drive_c_root(), std::string(home) + "/.torva/c");
  setenv("TORVA_DRIVE_C", "", 1);
  EXPECT_EQ(drive_c_root(), std::string(home) + "/.torva/c");
}

TEST(ResolveIgnoringCase, FindsEachPartAndPrefersAnExactMatch) {
  // The relative paths below are made in the folder this object holds, as the absolute check at
  // the end relies on.
  const test::TemporaryCurrentFolder folder;
  fs::create_directories("Run/Sub");
  test::write_file("Run/Sub/File.TXT", "");
  test::write_file("Run/a.txt", "");
  test::write_file("Run/A.TXT", "");

  EXPECT_EQ(resolve_ignoring_case("run/SUB/file.txt"), "Run/Sub/File.TXT");
  EXPECT_EQ(resolve_ignoring_case("RUN//sub/"), "Run/Sub");
  EXPECT_EQ(resolve_ignoring_case("run/a.txt"), "Run/a.txt");
  // Neither entry matches exactly, so of the two case-only matches the first in byte order wins:
  // "A.TXT" before "a.txt", since 'A' sorts before 'a'.
  EXPECT_EQ(resolve_ignoring_case("run/A.txt"), "Run/A.TXT");  // first in byte order
  // A part that does not exist keeps its given spelling, and so does every part after it.
  EXPECT_EQ(resolve_ignoring_case("run/new/FILE.txt"), "Run/new/FILE.txt");
  EXPECT_EQ(resolve_ignoring_case(folder.path().string() + "/RUN/sub"),
            folder.path().string() + "/Run/Sub");
}

}  // namespace
}  // namespace torva::kit::posix
