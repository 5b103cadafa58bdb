// Names in fixed-width fields, their width counted in bytes or in UTF-8
// characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace torva::names {

// The text cut to its first `width` characters, or the whole text padded
// with blanks to `width` characters. With `utf8` a character is a byte that
// does not continue a sequence (10xxxxxx) together with the continuation
// bytes after it, so that a cut never splits one; otherwise each byte is a
// character.
std::string fixed_width_field(std::string_view text, std::size_t width, bool utf8);

}  // namespace torva::names
