// The weighted sum of two single-precision values with the rounding of an
// extended-precision evaluation, reproduced exactly on every compiler.
#pragma once

namespace torva::postproc {

// a*x + b*y: both products exact, their exact sum rounded to a 64-bit
// significand (to nearest, ties to even) and that once more to single
// precision (to nearest, ties to even, subnormals and overflow included).
// This is what an evaluation in 80-bit extended precision yields; here it is
// done in integer arithmetic, so it does not depend on the width of long
// double. NaN and infinite operands give their IEEE results.
float weighted_pair_sum(float a, float x, float b, float y);

}  // namespace torva::postproc
