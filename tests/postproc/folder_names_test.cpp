/*
 * Checks that FolderNames, built over a recording kit holding files and folders, finds entries by
 * name regardless of letter case. When several entries match it prefers the exact spelling, and
 * otherwise the first match in byte order. It also finds names added later. The kit's recorded
 * calls show that the folder listing is taken only once.
 */
#include "postproc/folder_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "tests/kit/recording_kit.h"

namespace torva::postproc {
namespace {

TEST(FolderNames, FindsEntriesIgnoringCaseAndReadsTheFolderOnce) {
  kit::RecordingKit kit;
  kit.add_file("x_parent.txt");
  kit.add_file("X_PARENT.TXT");
  // Added with a third argument of true; the case list below expects this entry to be found like
  // any other.
  kit.add_file("ab_Degradate1.TXT", "", true);
  kit.add_folder("Folder_parent.txt");
  kit.add_file("\xc3\x89_PARENT.TXT");  // É
  FolderNames names(kit);

  const struct {
    const char* name;
    std::optional<std::string> found;
  } cases[] = {
      {"x_parent.txt", "x_parent.txt"},                // the exact spelling first
      {"x_Parent.txt", "X_PARENT.TXT"},                // else the first in byte order
      {"AB_degradate1.txt", "ab_Degradate1.TXT"},      // hidden entries count
      {"folder_PARENT.txt", "Folder_parent.txt"},      // so do folders
      {"\xc3\xa9_parent.txt", "\xc3\x89_PARENT.TXT"},  // letters of every script
      {"y_parent.txt", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(names.find(c.name), c.found) << c.name;

  names.add("Y_Parent.txt");
  EXPECT_EQ(names.find("y_parent.txt"), "Y_Parent.txt");
  const auto& calls = kit.calls();
  // A single entry_names call must cover construction, every lookup and the add.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const kit::Call& call) { return call.op == "entry_names"; }),
            1);
}

}  // namespace
}  // namespace torva::postproc
