// Character classes shared by the number fields. Only the blank (code 32)
// counts as a blank; a tab is an ordinary character.
#pragma once

#include <cstddef>
#include <string_view>

namespace torva::fields {

// One comparison: characters below '0' wrap to large values.
inline bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Index of the first non-blank character at or after `from`, or field.size().
inline std::size_t skip_blanks(std::string_view field, std::size_t from) {
  while (from < field.size() && field[from] == ' ') ++from;
  return from;
}

}  // namespace torva::fields
