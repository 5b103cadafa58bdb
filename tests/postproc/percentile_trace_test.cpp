/*
 * Checks the first three trace lines that trace_lines builds from percentile_weights, for a set of
 * year counts, by comparing their whole texts.
 */
#include "postproc/percentile_trace.h"

#include <gtest/gtest.h>

namespace torva::postproc {
namespace {

// The trace texts of the telling year counts, and one of each other kind.
TEST(PercentileTrace, TextsOfTheWeights) {
  struct Row {
    std::int32_t n;
    const char* fp10;
    const char* frc1;
    const char* frc2;
  };
  // Each fp10 is (n + 9) / 10, frc1 is its fractional part, and frc2 is one minus that. Where fp10
  // is whole (n = 11, 21, 31, 41, 51), frc1 is expected as a tiny nonzero value, not zero, so
  // these rows pin the exact arithmetic and not just its ideal result.
  const Row rows[] = {
      {10, "fp10=1.9000", "frc1=0.90000", "frc2=0.10000"},
      {11, "fp10=2.0000", "frc1=0.14901E-07", "frc2=1.0000"},
      {12, "fp10=2.1000", "frc1=0.10000", "frc2=0.90000"},
      {14, "fp10=2.3000", "frc1=0.30000", "frc2=0.70000"},
      {16, "fp10=2.5000", "frc1=0.50000", "frc2=0.50000"},
      {20, "fp10=2.9000", "frc1=0.90000", "frc2=0.10000"},
      {21, "fp10=3.0000", "frc1=0.29802E-07", "frc2=1.0000"},
      {26, "fp10=3.5000", "frc1=0.50000", "frc2=0.50000"},
      {31, "fp10=4.0000", "frc1=0.44703E-07", "frc2=1.0000"},
      {41, "fp10=5.0000", "frc1=0.59605E-07", "frc2=1.0000"},
      {51, "fp10=6.0000", "frc1=0.74506E-07", "frc2=1.0000"},
      {56, "fp10=6.5000", "frc1=0.50000", "frc2=0.50000"},
      {60, "fp10=6.9000", "frc1=0.90000", "frc2=0.10000"},
      {37, "fp10=4.6000", "frc1=0.60000", "frc2=0.40000"},
  };
  for (const Row& r : rows) {
    const auto lines = trace_lines(percentile_weights(r.n));
    // Indexing assumes trace_lines returns at least three lines.
    EXPECT_EQ(lines[0], r.fp10) << r.n;
    EXPECT_EQ(lines[1], r.frc1) << r.n;
    EXPECT_EQ(lines[2], r.frc2) << r.n;
  }
}

}  // namespace
}  // namespace torva::postproc
