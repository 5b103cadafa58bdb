/*
 * Lists the folder's risk reports and sorts them by a case-folded name key. Names with equal keys
 * are ordered by their raw unsigned bytes, so "A.rzk" (65) precedes "a.rzk" (97).
 */
#include "postproc/risk_report_list.h"

#include <algorithm>

#include "names/name_key.h"

namespace torva::postproc {

bool listed_before(std::string_view a, std::string_view b) {
  if (const int key = names::compare_name_keys(a, b); key != 0) return key < 0;
  // Equal keys: by the names' own bytes, unsigned.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

std::vector<std::string> list_risk_reports(kit::Kit& kit) {
  std::vector<std::string> names = kit.list_files("*.rzk");
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return listed_before(a, b); });
  return names;
}

}  // namespace torva::postproc
