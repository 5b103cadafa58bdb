// File-name patterns as the kit matches them, letter case ignored.
#include "kit/name_pattern.h"

#include <gtest/gtest.h>

namespace torva::kit {
namespace {

struct Case {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(NamePattern, MatchesWildcardsIgnoringCase) {
  const Case cases[] = {
      {"*.rzk", "RUN001.RZK", true},
      {"*.RUN", "a.run", true},
      {"*.rzk", "a.rzk.bak", false},
      {"*.rzk", "a.rz", false},
      {"?.rzk", "ab.rzk", false},
      {"??????.rzk", "RUN001.rzk", true},
      {"a*b*c", "aXXbYc", true},
      {"a*b*c", "aXXbY", false},
      {"*", "", true},
      {"?", "", false},
      {"report.qzk", "REPORT.QZK", true},
      {"report.qzk", "report.qzk ", false},
      // A final ".*" also takes names without a dot, and only those besides
      // the names that the whole pattern takes.
      {"C1*.*", "C1X", true},
      {"C1*.*", "c1.dat", true},
      {"C1*.*", "C2X", false},
      {"*.*", "noext", true},
      {"a?c.*", "a.c", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(name_matches(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
  }
}

TEST(NamePattern, SameNameIgnoresOnlyTheCaseOfLetters) {
  EXPECT_TRUE(same_name_ignoring_case("Velmo_1.Exe", "VELMO_1.EXE"));
  EXPECT_FALSE(same_name_ignoring_case("a", "b"));
  EXPECT_FALSE(same_name_ignoring_case("a", "a "));
  EXPECT_FALSE(same_name_ignoring_case("@", "`"));  // one apart like A and a, but no letters
}

}  // namespace
}  // namespace torva::kit
