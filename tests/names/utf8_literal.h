// Test support for names in any script: a text written as a u8 literal, as
// the UTF-8 bytes of a std::string, the form in which names pass through the
// programs.
#pragma once

#include <string>
#include <string_view>

namespace torva::names::test {

inline std::string utf8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

}  // namespace torva::names::test
