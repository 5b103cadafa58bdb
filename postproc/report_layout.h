// The lines of a concentration report: the five-line header, the thirteen-
// line summary block in its two label sets, and the yearly table. Each
// function appends whole lines, each ending in CR LF, to a text.
#pragma once

#include <string>

#include "fields/field_edit.h"
#include "postproc/chronological_order.h"
#include "postproc/exceedance.h"
#include "postproc/risk_tables.h"

namespace torva::postproc {

void append_report_header(std::string& text);

// The summary block of chemical c (0-based): its nine exceedance values and
// the risk report's simulation average, each ppb-scaled in E14.4; the label
// set follows the rule (row 1 or 90th percentile).
void append_summary_block(std::string& text, const Exceedance& exceedance, int chemical);

// The yearly table's value fields, remembered across tables and reports.
using YearlyFields = fields::RememberedFields<11, 2>;

// The yearly table of chemical c (0-based): the header line, then for
// j = 1 to the year count the row number in I2 and eight ppb-scaled values in
// E11.2, each column's value at the row its chronological order puts j-th.
void append_yearly_table(std::string& text, const RiskTables& tables,
                         const ChronologicalOrder& order, int chemical, YearlyFields& fields);

}  // namespace torva::postproc
