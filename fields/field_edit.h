// Editing single-precision values and integers into fixed-width fields, for
// the lines of the concentration reports and the trace file.
//
// Every value is rounded from its exact binary value: first to 41
// significant digits (correctly rounded, ties to even), then to the digits
// the field shows with halves away from zero. The results are the same on
// every compiler and platform.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "fields/shown_digits.h"

namespace torva::fields {

// Every field is exactly `width` characters (none for a width below 1). The
// put_ forms write them at `out`, which has room for them, and return the
// end of the field; the append_ forms add them to a line.

// Iw: right-justified decimal integer, w asterisks when it does not fit.
char* put_integer(char* out, std::int32_t value, int width);

// Ew.d: "0.DDDDE+XX" right-justified in w columns, a minus sign for a set
// sign bit; "NaN", "Infinity", "-Infinity" right-justified. One column too
// narrow drops the leading 0; narrower, or d outside 1 to 40, gives w
// asterisks.
char* put_exponent(char* out, float value, int width, int digits);
void append_exponent(std::string& line, float value, int width, int digits);

// The same field for a width and digits fixed in the code, the usual case
// (a finite value that the fast path of shown_digits.h takes) inline.
template <int Width, int Digits>
char* put_exponent(char* out, float value) {
  // Room for "-0.", the digits and "E+XX": no leading 0 to drop.
  static_assert(Digits >= 1 && Digits <= kMaxShownDigits && Width >= Digits + 7);
  const float magnitude = std::fabs(value);
  if (!(magnitude <= std::numeric_limits<float>::max()))
    return put_exponent(out, value, Width, Digits);
  const std::optional<ShownDigits> shown = exponent_form_digits(magnitude, Digits);
  if (!shown || shown->exponent < -99 || shown->exponent > 99) {
    return put_exponent(out, value, Width, Digits);
  }
  // Blanks, sign, "0.", the digits and "E+XX", laid out from the right.
  std::fill_n(out, Width, ' ');
  char* const end = out + Width;
  char* p = end;
  const int e = shown->exponent;
  const int magnitude_e = e < 0 ? -e : e;
  *--p = static_cast<char>('0' + magnitude_e % 10);
  *--p = static_cast<char>('0' + magnitude_e / 10);
  *--p = e < 0 ? '-' : '+';
  *--p = 'E';
  std::uint32_t rest = shown->digits;
  for (int i = 0; i < Digits; ++i, rest /= 10) *--p = static_cast<char>('0' + rest % 10);
  *--p = '.';
  *--p = '0';
  if (std::signbit(value)) *--p = '-';
  return end;
}

// The fields that put_exponent<Width, Digits> writes, remembered for the
// values met last (one entry for each of 1024 groups of bit patterns), so
// that a value that recurs is edited once: the values of a risk report have
// two significant digits, and few distinct ones fill its tables.
template <int Width, int Digits>
class RememberedFields {
 public:
  RememberedFields() {
    for (Entry& entry : entries_) put_exponent<Width, Digits>(entry.field.data(), 0.0f);
  }

  // Writes the field of `value` at `out` and returns the end of the field.
  char* put(char* out, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    Entry& entry = entries_[(bits * 0x9E3779B1u) >> (32 - kEntryBits)];
    if (entry.bits != bits) {
      entry.bits = bits;
      put_exponent<Width, Digits>(entry.field.data(), value);
    }
    std::memcpy(out, entry.field.data(), Width);  // a fixed size: a few moves, no call
    return out + Width;
  }

 private:
  static constexpr int kEntryBits = 10;
  struct Entry {
    std::uint32_t bits = 0;  // the field below is that of +0.0 at first
    std::array<char, Width> field;
  };
  std::array<Entry, std::size_t{1} << kEntryBits> entries_;
};

// G15.5E2: fixed form (11 columns and 4 blanks) or exponent form (E15.5) by
// magnitude; always 15 characters.
void append_general(std::string& line, float value);

// Ends a record: CR LF. Trailing blanks of the line stay.
inline void end_record(std::string& line) { line += "\r\n"; }

}  // namespace torva::fields
