// The one letter-case rule: simple uppercase mappings, one character to one,
// and bytes outside valid UTF-8 as they are. Cases grouped by what makes
// them hard.
#include "names/letter_case.h"

#include <gtest/gtest.h>

#include <string>

#include "names/name_pattern.h"
#include "tests/names/utf8_literal.h"

namespace torva::names {
namespace {

using test::utf8;

struct Pair {
  std::string a;
  std::string b;
  bool same;
};

void expect_pairs(const std::vector<Pair>& pairs) {
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.a + " ~ " + p.b);
    EXPECT_EQ(same_name_ignoring_case(p.a, p.b), p.same);
    EXPECT_EQ(same_name_ignoring_case(p.b, p.a), p.same);
    EXPECT_EQ(folded_name(p.a) == folded_name(p.b), p.same);
    EXPECT_EQ(name_matches(p.a, p.b), p.same);
  }
}

// The 26 letters alone fold among ASCII characters; neighbours one case
// apart in the code ('@' and '`', '[' and '{') are no letters.
TEST(LetterCase, Ascii) {
  expect_pairs({
      {"Velmo_1.Exe", "VELMO_1.EXE", true},
      {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", true},
      {"a", "b", false},
      {"a", "a ", false},
      {"@", "`", false},
      {"[", "{", false},
  });
  EXPECT_EQ(folded_name("run001.rzk"), "RUN001.RZK");
}

// Two-byte letters of the Latin-1 block, and the signs of that block that
// have no case (or whose uppercase lies outside it: ÿ is Ÿ U+0178).
TEST(LetterCase, Latin1) {
  expect_pairs({
      {utf8(u8"é_parent.txt"), utf8(u8"É_PARENT.TXT"), true},
      {utf8(u8"àáâãäåæçèêëìíîïðñòóôõöøùúûüýþ"), utf8(u8"ÀÁÂÃÄÅÆÇÈÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ"), true},
      {utf8(u8"ÿ"), utf8(u8"Ÿ"), true},
      {utf8(u8"×"), utf8(u8"÷"), false},  // one code apart as é and É, but no letters
      {utf8(u8"é"), "E", false},
  });
}

// Cyrillic and Greek; final sigma and sigma share their uppercase Σ.
TEST(LetterCase, CyrillicAndGreek) {
  expect_pairs({
      {utf8(u8"Жx.rzk"), utf8(u8"жX.RZK"), true},
      {utf8(u8"ёлка"), utf8(u8"ЁЛКА"), true},
      {utf8(u8"αβγδ"), utf8(u8"ΑΒΓΔ"), true},
      {utf8(u8"ς"), utf8(u8"Σ"), true},
      {utf8(u8"ς"), utf8(u8"σ"), true},
      {utf8(u8"ά"), utf8(u8"α"), false},  // accents are kept
  });
}

// Simple mappings only: dotless ı has the uppercase I, so "ı" and "i" are
// the same; dotted İ has no uppercase mapping of its own and stays apart
// from "i". ß has no simple uppercase (its full one is "SS"), and ẞ none
// either: the three names "ß", "ẞ" and "SS" are three files.
TEST(LetterCase, SimpleMappingsOnly) {
  expect_pairs({
      {utf8(u8"ı"), "I", true},
      {utf8(u8"ı"), "i", true},
      {utf8(u8"İ"), "i", false},
      {utf8(u8"İ"), "I", false},
      {utf8(u8"ß"), utf8(u8"ẞ"), false},
      {utf8(u8"ß"), "SS", false},
      {utf8(u8"ǆ"), utf8(u8"ǅ"), true},  // titlecase and lowercase share Ǆ
  });
  EXPECT_EQ(folded_name(utf8(u8"straße")), utf8(u8"STRAßE"));
  EXPECT_EQ(simple_upper(U'ß'), U'ß');
}

// An uppercase form whose UTF-8 takes another number of bytes: a comparison
// that walks both names byte for byte in step would fall out of step.
TEST(LetterCase, UppercaseOfAnotherLength) {
  expect_pairs({
      {utf8(u8"ıx"), "IX", true},                // 2 bytes -> 1
      {utf8(u8"ſ.rzk"), "S.RZK", true},          // 2 bytes -> 1
      {utf8(u8"ⱥ.rzk"), utf8(u8"Ⱥ.RZK"), true},  // 3 bytes -> 2
      {utf8(u8"ı"), "II", false},
  });
  EXPECT_EQ(folded_name(utf8(u8"ſıⱥ")), utf8(u8"SIȺ"));
  EXPECT_EQ(simple_upper(0x10428), char32_t{0x10400});  // Deseret, four bytes each
}

// Bytes outside valid UTF-8 are compared as they are, and never taken for
// a character: a stray continuation byte, a lead byte cut short at the end
// or before another character, an overlong form, an encoded surrogate and
// a code point past U+10FFFF.
TEST(LetterCase, InvalidAndTruncatedUtf8) {
  expect_pairs({
      {"\xff\xfe raw", "\xff\xfe RAW", true},
      {"\xff", "\xfe", false},
      {"a\x80", "A\x80", true},
      {"a\x80", "A\x81", false},
      {"\xc3", "\xc3", true},
      {"\xc3x", "\xc3X", true},                // cut short before another character
      {"\xc3\xa9", "\xc3\x89", true},          // é and É, whole
      {"\xe2\xb1", "\xe2\xb1", true},          // ⱥ cut short
      {"\xe2\xb1", "\xc8\xba", false},         // ... is no Ⱥ
      {"\xc1\xa1", "\xc1\x81", false},         // overlong 'a' and 'A' stay bytes
      {"\xed\xa0\x80", "\xed\xa0\x80", true},  // a surrogate, as bytes
      {"\xf4\x90\x80\x80", "\xf4\x90\x80\x80", true},
  });
  EXPECT_EQ(folded_name("\xc1\xa1\xe2\xb1"), "\xc1\xa1\xe2\xb1");
  EXPECT_EQ(folded_name("x\xe2\xb1y"), "X\xe2\xb1Y");
}

// A table of runs is easy to get wrong at its edges: the first and last
// code point of a run, a point between the pairs of an alternating run, and
// code points past the last run.
TEST(LetterCase, TableEdges) {
  EXPECT_EQ(simple_upper(U'a'), U'A');
  EXPECT_EQ(simple_upper(U'z'), U'Z');
  EXPECT_EQ(simple_upper(U'{'), U'{');
  EXPECT_EQ(simple_upper(0x0101), char32_t{0x0100});    // ā
  EXPECT_EQ(simple_upper(0x012F), char32_t{0x012E});    // į, last of its run
  EXPECT_EQ(simple_upper(0x0100), char32_t{0x0100});    // Ā, between the pairs
  EXPECT_EQ(simple_upper(0x1E943), char32_t{0x1E921});  // the last mapping
  EXPECT_EQ(simple_upper(0x1E944), char32_t{0x1E944});
  EXPECT_EQ(simple_upper(0x10FFFF), char32_t{0x10FFFF});
}

}  // namespace
}  // namespace torva::names
