// The names of the run folder's entries, for finding a report file that is
// there already under another letter case where the file system tells such
// names apart (POSIX), so that the name a file is opened by must be the one
// the folder holds. Names are matched by the rule of names/letter_case.h. (On
// Windows the file system finds the file itself: see
// kit::file_system_decides_letter_case.)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/kit.h"

namespace torva::postproc {

// The folder is read once, at the first look-up, and then kept up to date
// with the names that this program adds to it (the post-processor only
// creates files, and nothing else writes in the run folder while it runs):
// a look-up costs no call to the system, where the reports of a large run
// folder are opened by the thousand.
class FolderNames {
 public:
  explicit FolderNames(kit::Kit& kit) : kit_(kit) {}

  // The name of the entry that equals `name` ignoring letter case: `name`
  // itself when there is one of exactly that spelling, else the first such
  // name in byte order; nothing when there is none.
  std::optional<std::string> find(std::string_view name);

  // Records an entry that this program has created.
  void add(std::string_view name);

 private:
  void read_once();

  kit::Kit& kit_;
  bool read_ = false;
  std::unordered_map<std::string, std::vector<std::string>> by_folded_;
};

}  // namespace torva::postproc
