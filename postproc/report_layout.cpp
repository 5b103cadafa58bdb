/*
 * Appends the lines of a concentration report to a string: the fixed header, the twelve-line
 * summary block of one chemical and its yearly table, each line ended as a CR LF record. The
 * summary takes its values from an Exceedance in the order of kExceedanceColumns, and the table
 * reads its cells through that chemical's chronological row order.
 */
#include "postproc/report_layout.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "fields/field_edit.h"

namespace torva::postproc {

namespace {

// This line is as wide as the header lines and ends both the header and the summary block.
constexpr std::string_view kBlankLine = "                                             ";
constexpr std::array<std::string_view, 5> kHeader = {
    " Water Model Output (VELMO)                  ",
    kBlankLine,
    " ******************************************* ",
    " Performed on:                               ",
    kBlankLine,
};

// Labels of summary lines 1 to 12, for the row-1 rule and the percentile rule.
constexpr std::array<std::string_view, 12> kRowOneLabels = {
    "Peak 1-in-10.0      (ppb) =  ",
    "Chronic 1-in-10.0   (ppb) =  ",
    "Simulation Avg      (ppb) =  ",
    "4-d avg 1-in-10.0   (ppb) =  ",
    "21-d avg 1-in-10.0  (ppb) =  ",
    "60-d avg 1-in-10.0  (ppb) =  ",
    "90-d avg 1-in-10.0  (ppb) =  ",
    "1-d avg 1-in-10.0   (ppb) =  ",
    "Benthic Pore Water Peak 1-in-10.0     (ppb) =  ",
    "Benthic Pore Water 21-d avg 1-in-10.0 (ppb) =  ",
    "Benthic Conversion Factor             (ppb) =  ",
    "Benthic Mass Fraction in Pore Water   (ppb) =  ",
};
constexpr std::array<std::string_view, 12> kPercentileLabels = {
    "Peak 90th %tile     (ppb) =  ",
    "Chronic 90th %tile  (ppb) =  ",
    "Simulation Avg      (ppb) =  ",
    "4-d avg 90th %tile  (ppb) =  ",
    "21-d avg 90th %tile (ppb) =  ",
    "60-d avg 90th %tile (ppb) =  ",
    "90-d avg 90th %tile (ppb) =  ",
    "1-d avg 90th %tile  (ppb) =  ",
    "Benthic Pore Water Peak 90th %tile    (ppb) =  ",
    "Benthic Pore Water 21-d avg 90th %tile(ppb) =  ",
    "Benthic Conversion Factor   90th %tile(ppb) =  ",
    "Benthic Mass Fraction in Pore Water   (ppb) =  ",
};
constexpr std::size_t kAverageLine = 2;   // 0-based: line 3
constexpr std::size_t kValuedLines = 10;  // lines 1 to 10 carry a value

constexpr std::string_view kTableHeader =
    "YEAR   1-day      4-day      21-day     60-day     90-day   Yearly Avg Benthic Pk  Benthic "
    "21-day";

void append_literal_line(std::string& text, std::string_view literal) {
  text += literal;
  fields::end_record(text);
}

}  // namespace

void append_report_header(std::string& text) {
  for (std::string_view line : kHeader) append_literal_line(text, line);
}

void append_summary_block(std::string& text, const Exceedance& exceedance, int chemical) {
  const auto& labels = exceedance.percentile ? kPercentileLabels : kRowOneLabels;
  const auto& values = exceedance.values[static_cast<std::size_t>(chemical)];
  std::size_t k = 0;  // next exceedance value
  for (std::size_t line = 0; line < labels.size(); ++line) {
    text += labels[line];
    if (line < kValuedLines) {
      // Each value is scaled by 1000 to ppb and written 14 columns wide with 4 digits.
      const float value = line == kAverageLine ? exceedance.average : values[k++];
      fields::append_exponent(text, ppb(value), 14, 4);
    }
    fields::end_record(text);
  }
  append_literal_line(text, kBlankLine);
}

void append_yearly_table(std::string& text, const RiskTables& tables,
                         const ChronologicalOrder& order, int chemical, YearlyFields& fields) {
  // Two columns for the year, 11 for each table column and 2 for CR LF; the buffer below holds
  // exactly one row.
  constexpr std::size_t kRowLength = 2 + kTableColumns.size() * 11 + 2;
  // A negative year count reserves room for the header only and writes no rows.
  text.reserve(text.size() + kTableHeader.size() + 2 +
               kRowLength * static_cast<std::size_t>(std::max(tables.year_count, 0)));
  append_literal_line(text, kTableHeader);
  const auto& rows = order.rows[static_cast<std::size_t>(chemical)];
  // Each row is built in place and added to the text at once.
  char line[kRowLength];
  for (std::int32_t j = 0; j < tables.year_count; ++j) {
    char* p = fields::put_integer(line, j + 1, 2);
    for (std::size_t t = 0; t < kTableColumns.size(); ++t) {
      // For each column and year, the order gives a 1-based row of the risk table, and the cell is
      // read at that row less one.
      const std::int32_t row = rows[t][static_cast<std::size_t>(j)] - 1;
      p = fields.put(p, ppb(tables.cell(chemical, kTableColumns[t], row).value));
    }
    *p++ = '\r';
    *p++ = '\n';
    // The row goes into the text in one append, with its CR LF already included, without
    // end_record.
    text.append(line, p);
  }
}

}  // namespace torva::postproc
