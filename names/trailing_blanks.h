// Names and texts come from blank-padded fields; every kit operation, and
// the spared patterns of a deletion, ignore the padding.
#pragma once

#include <string_view>

namespace torva::names {

// The text without its trailing blanks (only the blank character counts).
inline std::string_view without_trailing_blanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

}  // namespace torva::names
