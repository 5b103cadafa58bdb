#include "postproc/risk_report_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace torva::postproc {
namespace {

// Letters compare as capitals, other bytes as they are (unsigned), a shorter
// name as if padded with blanks; equal keys by their own bytes.
TEST(RiskReportList, NameOrder) {
  const std::vector<std::string> ordered = {
      "\t.rzk",  // a tab sorts below the blank that pads "a"
      "a.rzk",   // '.' before '1'
      "A1.rzk",
      "AB.rzk",  // capitals before '_'
      "a_b.rzk",
      "X.RZK",  // equal keys: bytes decide, capitals first
      "X.rzk",        "x.rzk", "Z.rzk", "_z.rzk",
      "\xC3\xA9.rzk",  // bytes above 127 after ASCII
  };
  for (std::size_t i = 0; i + 1 < ordered.size(); ++i) {
    EXPECT_TRUE(listed_before(ordered[i], ordered[i + 1])) << ordered[i] << " / " << ordered[i + 1];
    EXPECT_FALSE(listed_before(ordered[i + 1], ordered[i]))
        << ordered[i] << " / " << ordered[i + 1];
  }
  EXPECT_FALSE(listed_before("a.rzk", "a.rzk"));
  // Padding: "ab" and "ab " have equal keys; the shorter bytes come first.
  EXPECT_TRUE(listed_before("ab", "ab "));
  EXPECT_TRUE(listed_before("ab\t", "ab"));
}

}  // namespace
}  // namespace torva::postproc
