// Editing single-precision values and integers into fixed-width fields, for
// the lines of the concentration reports and the trace file.
//
// Every value is rounded from its exact binary value: first to 41
// significant digits (correctly rounded, ties to even), then to the digits
// the field shows with halves away from zero. The results are the same on
// every compiler and platform.
#pragma once

#include <cstdint>
#include <string>

namespace torva::postproc {

// Every field is exactly `width` characters (none for a width below 1).

// Iw: right-justified decimal integer, w asterisks when it does not fit.
void append_integer(std::string& line, std::int32_t value, int width);

// Ew.d: "0.DDDDE+XX" right-justified in w columns, a minus sign for a set
// sign bit; "NaN", "Infinity", "-Infinity" right-justified. One column too
// narrow drops the leading 0; narrower, or d outside 1 to 40, gives w
// asterisks.
void append_exponent(std::string& line, float value, int width, int digits);

// G15.5E2: fixed form (11 columns and 4 blanks) or exponent form (E15.5) by
// magnitude; always 15 characters.
void append_general(std::string& line, float value);

// Ends a record: CR LF. Trailing blanks of the line stay.
inline void end_record(std::string& line) { line += "\r\n"; }

}  // namespace torva::postproc
