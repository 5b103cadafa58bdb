// Everything one risk report gives, worked out before anything is written:
// the outcome of each reading step and the lines of each concentration
// report. Making a plan reads the risk report from a file opened by the
// caller and changes nothing, so that plans of later risk reports can be made
// while earlier ones are written.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "kit/input_file.h"
#include "postproc/chronological_order.h"
#include "postproc/report_layout.h"
#include "postproc/risk_report_reader.h"
#include "postproc/risk_tables.h"

namespace torva::postproc {

struct ReportPlan {
  // The file could not be opened or read: the plan tells of that attempt
  // alone, not of the file's content.
  bool file_failed = false;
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
  // The plan of the risk report of this name from the file as opened for it
  // (a file that could not be opened gives the plan of that failure); made
  // ahead of its turn when `ahead` is given.
  ReportPlan plan(const std::string& name, kit::InputFile& file, ReadingAhead* ahead = nullptr);

 private:
  RiskTables tables_;
  ChronologicalOrder order_;
  YearlyFields yearly_fields_;
};

}  // namespace torva::postproc
