// Placing the text of one field into its fixed width. Each function writes
// exactly `width` characters (none for a width below 1) at `out`, which has
// room for them, and returns the end of the field.
#pragma once

#include <algorithm>
#include <string_view>

namespace torva::fields {

// Asterisks: the field of a value that does not fit.
inline char* put_asterisks(char* out, int width) {
  return width > 0 ? std::fill_n(out, width, '*') : out;
}

// `text` right-justified with blanks, or asterisks when it is wider than the
// field.
inline char* put_right_justified(char* out, std::string_view text, int width) {
  if (width < 0 || text.size() > static_cast<std::string_view::size_type>(width)) {
    return put_asterisks(out, width);
  }
  out = std::fill_n(out, static_cast<std::string_view::size_type>(width) - text.size(), ' ');
  return std::copy(text.begin(), text.end(), out);
}

}  // namespace torva::fields
