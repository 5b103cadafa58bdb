// File-name patterns as the kit matches them, letter case ignored.
#include "names/name_pattern.h"

#include <gtest/gtest.h>

namespace torva::names {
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
      // '?' takes one character, whatever its length in UTF-8, or one byte
      // outside valid UTF-8; letter case is ignored in every script.
      {"?.rzk", "\xc3\xa9.rzk", true},
      {"??.rzk", "\xc3\xa9.rzk", false},
      {"?.rzk", "\xc3.rzk", true},
      {"\xc3\x89*_parent.txt", "\xc3\xa9x_PARENT.TXT", true},
      {"*\xd0\x96.rzk", "x\xd0\xb6.RZK", true},
      {"\xc4\xb1*", "ix", true},  // dotless i has the uppercase I
  };
  for (const Case& c : cases) {
    EXPECT_EQ(name_matches(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
  }
}

}  // namespace
}  // namespace torva::names
