// The trace lines of the percentile weights.
#pragma once

#include <array>
#include <string>

#include "postproc/exceedance.h"

namespace torva::postproc {

// "fp10=...", "frc1=...", "frc2=..." (without CR LF): the name, "=" and the
// value's G15.5E2 field with the blanks before and after it removed.
std::array<std::string, 3> trace_lines(const PercentileWeights& weights);

}  // namespace torva::postproc
