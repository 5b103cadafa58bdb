// The programs' letter-case rule: two names denote the same file when they
// are equal after each character is mapped to its simple uppercase form (one
// character to one, as Unicode defines it; no mapping that changes the number
// of characters, so "ß" stays "ß"). Names are read as UTF-8; a byte that is
// not part of a valid UTF-8 character (a stray or missing continuation byte,
// an overlong form, a surrogate, a code point past U+10FFFF) is a unit of its
// own and stands for itself.
//
// It decides which names denote one file on POSIX, and it is the letter-case
// rule of name patterns (names/name_pattern.h) on both platforms. On Windows
// the file system decides which names denote one file, by its own rule,
// which can differ (kit/kit.h).
//
// Only sameness follows this rule. Sort keys of listings fold a-z alone
// (names/name_key.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace torva::names {

// The simple uppercase mapping of a code point; the code point itself when
// it has none.
char32_t simple_upper(char32_t c);

// a-z as A-Z, every other byte as it is.
constexpr char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when every byte is below 0x80: such a name folds byte by byte.
bool is_ascii(std::string_view text);

// One unit of a name: a valid UTF-8 character, or a single byte that is not
// part of one.
struct NameUnit {
  // The character's simple uppercase form; for a byte outside valid UTF-8,
  // kStrayByte plus the byte, which no character equals.
  char32_t folded;
  std::size_t length;  // bytes of the name the unit takes, 1 to 4
};
inline constexpr char32_t kStrayByte = 0x110000;

// The unit that begins at byte `at` of the name (at < name.size()).
NameUnit unit_at(std::string_view name, std::size_t at);

// The name with each unit in its folded form: a character in the UTF-8 form
// of its simple uppercase mapping, a stray byte as it is. Two names are the
// same ignoring letter case exactly when their folded names are equal (a
// folded character may take more or fewer bytes than the original).
std::string folded_name(std::string_view name);

// True when the two names denote the same file by this rule.
bool same_name_ignoring_case(std::string_view a, std::string_view b);

}  // namespace torva::names
