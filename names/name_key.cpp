/*
 * Compares names by keys that fold a-z and read past a name's end as blanks.
 */
#include "names/name_key.h"

#include <algorithm>
#include <cstddef>

#include "names/letter_case.h"

namespace torva::names {

namespace {

unsigned char key_byte(std::string_view name, std::size_t i) {
  // For example, "AB" equals "AB  ", and it sorts before "AB!", because a blank (0x20) is below
  // '!' (0x21).
  if (i >= name.size()) return ' ';
  return static_cast<unsigned char>(ascii_upper(name[i]));
}

}  // namespace

int compare_name_keys(std::string_view a, std::string_view b) {
  const std::size_t length = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char x = key_byte(a, i);
    const unsigned char y = key_byte(b, i);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace torva::names
