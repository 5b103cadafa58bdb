// Text to a 32-bit integer: the lenient reading of an integer in fixed
// columns, such as the years of a risk report's coverage line.
#pragma once

#include <cstdint>
#include <string_view>

namespace torva::fields {

// Sets result to the integer that the text holds and returns 0, or sets it to
// 0 and returns a non-zero error code.
//
// Leading blanks are skipped; the number runs from the first non-blank
// character to the character before the next blank (or the end of the text),
// and whatever follows that blank is ignored ("19 5" gives 19). An optional
// leading '+' or '-' is taken off; every remaining character must be a
// decimal digit. A blank text, any other character inside the number, or a
// value outside the 32-bit range gives 0 with an error; a sign alone gives 0
// without one.
//
// Keeps the window kit's mixed-case name, the one callers know, rather
// than the project's snake_case.
int IStringToInteger(std::string_view text, std::int32_t& result);

}  // namespace torva::fields
