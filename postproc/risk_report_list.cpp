#include "postproc/risk_report_list.h"

#include <algorithm>

namespace torva::postproc {

namespace {

unsigned char sort_byte(std::string_view name, std::size_t i) {
  if (i >= name.size()) return ' ';
  const auto c = static_cast<unsigned char>(name[i]);
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

}  // namespace

bool listed_before(std::string_view a, std::string_view b) {
  const std::size_t length = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char x = sort_byte(a, i);
    const unsigned char y = sort_byte(b, i);
    if (x != y) return x < y;
  }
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
