/*
 * Builds a concentration report's name by appending the suffix for the chemical position to the
 * run's base name.
 */
#include "postproc/report_names.h"

#include <array>

namespace torva::postproc {

std::string report_name(std::string_view base, int position) {
  constexpr std::array<std::string_view, 3> kSuffixes = {"_parent.txt", "_degradate1.txt",
                                                         "_degradate2.txt"};
  // Position indexes the suffix table directly, so it must be 0, 1 or 2.
  return std::string(base) + std::string(kSuffixes[static_cast<std::size_t>(position)]);
}

}  // namespace torva::postproc
