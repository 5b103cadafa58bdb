// Everything one risk report gives, worked out before anything is written:
// the outcome of each reading step and the lines of each concentration
// report. Making a plan reads the risk report and changes nothing, so that
// plans of later risk reports can be made while earlier ones are written.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "postproc/chronological_order.h"
#include "postproc/report_layout.h"
#include "postproc/risk_report_reader.h"
#include "postproc/risk_tables.h"

namespace torva::postproc {

struct ReportPlan {
  // Opening the file and scanning its header; the steps below only when ok.
  ReaderStep front;
  // The chemical count the reading left (1 when the file could not be read).
  std::int32_t chemical_count = 1;
  // Reading the data rows; the texts below only when ok.
  ReaderStep rows;
  bool row_failed = false;  // a one-chemical row met the end of the file or failed
  // The trace lines of the percentile weights, under the percentile rule.
  std::optional<std::array<std::string, 3>> trace;
  // Per chemical: the summary block, and the yearly table.
  std::array<std::string, kMaxChemicals> summaries;
  std::array<std::string, kMaxChemicals> tables;
  bool operator==(const ReportPlan&) const = default;
};

// Makes plans one after another, reusing its tables and buffers; one planner
// per thread.
class ReportPlanner {
 public:
  ReportPlan plan(const std::string& name);

 private:
  RiskTables tables_;
  std::string bytes_;  // the file being read, its memory reused
  ChronologicalOrder order_;
  YearlyFields yearly_fields_;
};

}  // namespace torva::postproc
