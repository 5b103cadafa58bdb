// Single values by bit pattern, for tests that check results to the last bit.
#pragma once

#include <bit>
#include <cstdint>

namespace torva::fields {

inline float from_bits(std::uint32_t bits) { return std::bit_cast<float>(bits); }
inline std::uint32_t bits_of(float f) { return std::bit_cast<std::uint32_t>(f); }

}  // namespace torva::fields
