// The platform kit against its contract (kit.h), the same test on every
// platform: real files in a temporary folder, real child processes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "tests/kit/test_folder.h"

namespace torva::kit {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

class KitContract : public ::testing::Test {
 protected:
  void SetUp() override { kit_ = make_platform_kit(); }
  void TearDown() override { kit_.reset(); }

  std::vector<std::string> sorted_listing(std::string_view pattern) {
    std::vector<std::string> names = kit_->list_files(pattern);
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempFolder folder_;  // the current folder while a test runs
  std::unique_ptr<Kit> kit_;
};

// --- listing ---------------------------------------------------------------

TEST_F(KitContract, ListingTakesPlainVisibleFilesIgnoringCase) {
  write_file("a.rzk", "");
  write_file("B.RZK", "");
  write_file("c.rzk.bak", "");
  write_file("c.rz", "");
  write_file("d.txt", "");
  fs::create_directory("folder.rzk");
  write_file(".hidden.rzk", "");
  test::make_hidden(".hidden.rzk");

  EXPECT_EQ(sorted_listing("*.rzk"), (std::vector<std::string>{"B.RZK", "a.rzk"}));
  EXPECT_EQ(sorted_listing("*.RZK   "), (std::vector<std::string>{"B.RZK", "a.rzk"}));
  EXPECT_EQ(sorted_listing("?.Rzk"), (std::vector<std::string>{"B.RZK", "a.rzk"}));
  EXPECT_EQ(kit_->error_state(), kErrorNone);
}

TEST_F(KitContract, ListingPatternEndingInDotStarAlsoTakesNamesWithoutDot) {
  write_file("C1X", "");
  write_file("C1.a", "");
  write_file("C2.a", "");
  EXPECT_EQ(sorted_listing("c1*.*"), (std::vector<std::string>{"C1.a", "C1X"}));
}

TEST_F(KitContract, ListingWithoutMatchIsEmpty) {
  write_file("a.txt", "");
  EXPECT_TRUE(kit_->list_files("*.rzk").empty());
  EXPECT_EQ(kit_->error_state(), kErrorNone);
}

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
    test::TempFolder inner;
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

}  // namespace
}  // namespace torva::kit
