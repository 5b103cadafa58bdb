/*
 * Builds a report plan by driving a risk report reader through open, header scan and row reading.
 * Only when all of these succeed does it compute the exceedance and format each chemical's summary
 * block and yearly table into the plan's strings.
 */
#include "postproc/report_plan.h"

#include "postproc/exceedance.h"
#include "postproc/percentile_trace.h"

namespace torva::postproc {

ReportPlan ReportPlanner::plan(const std::string& name, kit::InputFile& file, ReadingAhead* ahead) {
  ReportPlan plan;
  RiskReportReader reader(name, tables_);
  plan.front = reader.open(file, ahead);
  // The header is scanned only after a successful open, and a failure of either step returns the
  // plan with just the chemical count and file failure filled in.
  if (plan.front.kind == ReaderStep::Kind::kOk) plan.front = reader.scan_header();
  plan.chemical_count = tables_.chemical_count;
  plan.file_failed = reader.file_failed();
  if (plan.front.kind != ReaderStep::Kind::kOk) return plan;

  plan.rows = reader.read_rows(plan.row_failed);
  // Row reading can also fail on the file, so the flag is taken again.
  plan.file_failed = reader.file_failed();
  if (plan.rows.kind != ReaderStep::Kind::kOk) return plan;
  const float average = simulation_average(tables_.average_sum, tables_.year_count);
  // Fills order_, which the yearly tables below read.
  order_chronologically(tables_, order_);
  const Exceedance exceedance = compute_exceedance(tables_, average);
  if (exceedance.percentile) plan.trace = trace_lines(exceedance.weights);
  for (int c = 0; c < plan.chemical_count; ++c) {
    append_summary_block(plan.summaries[static_cast<std::size_t>(c)], exceedance, c);
    append_yearly_table(plan.tables[static_cast<std::size_t>(c)], tables_, order_, c,
                        yearly_fields_);
  }
  return plan;
}

}  // namespace torva::postproc
