// Turning the characters of one Iw field into a 32-bit integer.
#pragma once

#include <cstdint>
#include <string_view>

namespace torva::fields {

enum class IntegerStatus { kOk, kBad, kOverflow };

struct IntegerField {
  IntegerStatus status = IntegerStatus::kOk;
  std::int32_t value = 0;  // meaningful only for kOk
};

// Reads the characters a field holds (without the line end or comma that
// ended it). Blanks are ignored wherever they stand; an empty or blank field,
// or a sign followed only by blanks, is 0. A sign as the field's last
// character, a second sign or any character other than a digit or a blank is
// kBad; a magnitude above 2147483647 is kOverflow.
IntegerField read_integer_field(std::string_view field);

}  // namespace torva::fields
