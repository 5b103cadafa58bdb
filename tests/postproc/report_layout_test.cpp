/*
 * Checks the report's text layout: the header lines, a summary block of exceedance values under
 * its two label sets, and the yearly table, whose rows follow a per-column chronological order.
 * Each produced text is split on CR LF before comparison, so a missing terminator, an extra line
 * or a changed field width all show up as a mismatch against whole expected lines.
 */
#include "postproc/report_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace torva::postproc {
namespace {

// Splits a text into its lines, checking that each one ends in CR LF.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    // After the failure is reported, the unterminated tail is dropped. Without this break, substr
    // with npos would take the rest of the text and start would overflow.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The blank line of the header and summary is 45 spaces, the same width as the header's other
// lines.
const std::string kBlanks45(45, ' ');

TEST(ReportLayout, HeaderLines) {
  std::string text;
  append_report_header(text);
  EXPECT_EQ(lines_of(text), (std::vector<std::string>{
                                " Water Model Output (VELMO)                  ",
                                kBlanks45,
                                " " + std::string(43, '*') + " ",
                                " Performed on:                               ",
                                kBlanks45,
                            }));
}

// Fills values[1] with k + 1 eighths for k from 0 to 8, all exact in binary. The text shows them
// multiplied by 1000: 0.125 prints as 0.1250E+03.
Exceedance eighths(bool percentile) {
  Exceedance e;
  e.percentile = percentile;
  e.average = NAN;
  for (std::size_t k = 0; k < 9; ++k) e.values[1][k] = static_cast<float>(k + 1) * 0.125f;
  return e;
}

TEST(ReportLayout, SummaryBlockWithTheRowOneLabels) {
  std::string text;
  // The nine values fill the lines in order, skipping the third, which shows the NaN average
  // padded to the field width.
  append_summary_block(text, eighths(false), 1);
  EXPECT_EQ(lines_of(text), (std::vector<std::string>{
                                "Peak 1-in-10.0      (ppb) =      0.1250E+03",
                                "Chronic 1-in-10.0   (ppb) =      0.2500E+03",
                                "Simulation Avg      (ppb) =             NaN",
                                "4-d avg 1-in-10.0   (ppb) =      0.3750E+03",
                                "21-d avg 1-in-10.0  (ppb) =      0.5000E+03",
                                "60-d avg 1-in-10.0  (ppb) =      0.6250E+03",
                                "90-d avg 1-in-10.0  (ppb) =      0.7500E+03",
                                "1-d avg 1-in-10.0   (ppb) =      0.8750E+03",
                                "Benthic Pore Water Peak 1-in-10.0     (ppb) =      0.1000E+04",
                                "Benthic Pore Water 21-d avg 1-in-10.0 (ppb) =      0.1125E+04",
                                "Benthic Conversion Factor             (ppb) =  ",
                                "Benthic Mass Fraction in Pore Water   (ppb) =  ",
                                kBlanks45,
                            }));
}

TEST(ReportLayout, SummaryBlockWithThePercentileLabels) {
  Exceedance e = eighths(true);
  // The sign of negative zero must survive: -0.0000E+00.
  e.average = -0.0f;
  e.values[1][0] = 1.0e-3f;  // prints as ppb(1e-3f), not as 1.0 exactly scaled
  std::string text;
  append_summary_block(text, e, 1);
  EXPECT_EQ(lines_of(text), (std::vector<std::string>{
                                "Peak 90th %tile     (ppb) =      0.1000E+01",
                                "Chronic 90th %tile  (ppb) =      0.2500E+03",
                                "Simulation Avg      (ppb) =     -0.0000E+00",
                                "4-d avg 90th %tile  (ppb) =      0.3750E+03",
                                "21-d avg 90th %tile (ppb) =      0.5000E+03",
                                "60-d avg 90th %tile (ppb) =      0.6250E+03",
                                "90-d avg 90th %tile (ppb) =      0.7500E+03",
                                "1-d avg 90th %tile  (ppb) =      0.8750E+03",
                                "Benthic Pore Water Peak 90th %tile    (ppb) =      0.1000E+04",
                                "Benthic Pore Water 21-d avg 90th %tile(ppb) =      0.1125E+04",
                                "Benthic Conversion Factor   90th %tile(ppb) =  ",
                                "Benthic Mass Fraction in Pore Water   (ppb) =  ",
                                kBlanks45,
                            }));
}

TEST(ReportLayout, YearlyTableFollowsEachColumnsOrder) {
  RiskTables t;
  t.chemical_count = 1;
  t.year_count = 2;
  ChronologicalOrder o;
  for (std::size_t col = 0; col < kTableColumns.size(); ++col) {
    // Row 1 holds col + 1 eighths, row 2 a quarter; odd cells swap the rows.
    t.cell(0, kTableColumns[col], 0).value = static_cast<float>(col + 1) * 0.125f;
    t.cell(0, kTableColumns[col], 1).value = -0.25f;
    // Maps each printed line to a one-based stored row. Even columns print rows 1 then 2; odd
    // columns print 2 then 1, which is why every other cell on a line reads -0.25E+03.
    o.rows[0][col][0] = col % 2 == 0 ? 1 : 2;
    o.rows[0][col][1] = col % 2 == 0 ? 2 : 1;
  }
  t.cell(0, kPeakBenthic, 0).value = 99.0f;  // not a table column
  std::string text;
  YearlyFields fields;
  // Column 0 stores 0.125, printed as 0.13E+03: scaled by 1000, then rounded to two digits with
  // the half going up.
  append_yearly_table(text, t, o, 0, fields);
  EXPECT_EQ(lines_of(text),
            (std::vector<std::string>{
                "YEAR   1-day      4-day      21-day     60-day     90-day   Yearly Avg "
                "Benthic Pk  Benthic 21-day",
                " 1   0.13E+03  -0.25E+03   0.38E+03  -0.25E+03   0.63E+03  -0.25E+03   0.88E+03  "
                "-0.25E+03",
                " 2  -0.25E+03   0.25E+03  -0.25E+03   0.50E+03  -0.25E+03   0.75E+03  -0.25E+03  "
                " 0.10E+04",
            }));

  // With a negative year count, only the heading line is written and no data rows.
  t.year_count = -1;
  text.clear();
  append_yearly_table(text, t, o, 0, fields);
  EXPECT_EQ(lines_of(text).size(), 1u);
}

}  // namespace
}  // namespace torva::postproc
