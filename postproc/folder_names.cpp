/*
 * Keeps a map from each folded name to its distinct spellings, filled from the folder at the first
 * look-up and kept current by add().
 */
#include "postproc/folder_names.h"

#include <algorithm>

#include "names/letter_case.h"

namespace torva::postproc {

void FolderNames::read_once() {
  if (read_) return;
  read_ = true;
  for (const std::string& name : kit_.entry_names()) add(name);
}

std::optional<std::string> FolderNames::find(std::string_view name) {
  read_once();
  const auto found = by_folded_.find(names::folded_name(name));
  if (found == by_folded_.end()) return std::nullopt;
  const std::vector<std::string>& same = found->second;
  if (std::find(same.begin(), same.end(), name) != same.end()) return std::string(name);
  // When there is no exact spelling, the least by std::string comparison is chosen, so the answer
  // does not depend on the folder's listing order.
  return *std::min_element(same.begin(), same.end());
}

void FolderNames::add(std::string_view name) {
  std::vector<std::string>& same = by_folded_[names::folded_name(name)];
  // A spelling already known, from the listing or from an earlier add(), is not stored twice.
  if (std::find(same.begin(), same.end(), name) == same.end()) same.emplace_back(name);
}

}  // namespace torva::postproc
