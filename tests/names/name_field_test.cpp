// Fixed-width name fields: where a cut falls and how far the padding goes,
// counted in bytes and in UTF-8 characters.
#include "names/name_field.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/names/utf8_literal.h"

namespace torva::names {
namespace {

using test::utf8;

TEST(NameField, CutsOrPadsToTheWidth) {
  const struct Case {
    std::string text;
    std::size_t width;
    std::string in_bytes, in_characters;
  } cases[] = {
      {"RUN001.RUN", 6, "RUN001", "RUN001"},
      {"A.RUN", 6, "A.RUN ", "A.RUN "},
      {"", 2, "  ", "  "},
      {"abc", 0, "", ""},
      // A cut after six bytes may end inside a character; in characters
      // the field holds whole ones.
      {utf8(u8"abcdeé.RUN"), 6, "abcde\xC3", utf8(u8"abcdeé")},
      {utf8(u8"Größte.RUN"), 6, utf8(u8"Größ"), utf8(u8"Größte")},
      {utf8(u8"模拟运行结果.RUN"), 6, utf8(u8"模拟"), utf8(u8"模拟运行结果")},
      {utf8(u8"a😀b.RUN"), 3, "a\xF0\x9F", utf8(u8"a😀b")},
      // A short name is padded to the width in characters, not in bytes.
      {utf8(u8"Ж.RUN"), 6, utf8(u8"Ж.RUN"), utf8(u8"Ж.RUN ")},
      {utf8(u8"中"), 2, "\xE4\xB8", utf8(u8"中 ")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fixed_width_field(c.text, c.width, false), c.in_bytes) << c.text;
    EXPECT_EQ(fixed_width_field(c.text, c.width, true), c.in_characters) << c.text;
  }
}

}  // namespace
}  // namespace torva::names
