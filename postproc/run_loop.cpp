#include "postproc/run_loop.h"

#include <memory>
#include <string>
#include <vector>

#include "postproc/chronological_order.h"
#include "postproc/exceedance.h"
#include "postproc/percentile_trace.h"
#include "postproc/report_layout.h"
#include "postproc/report_names.h"
#include "postproc/report_streams.h"
#include "postproc/risk_report_list.h"
#include "postproc/risk_report_reader.h"

namespace torva::postproc {

namespace {

using Kind = ReaderStep::Kind;

// How the handling of one risk report ended.
enum class Next { kNextReport, kEndOfRun, kStop };

class Run {
 public:
  Run(kit::Kit& kit, std::ostream& diagnostics) : kit_(kit), diagnostics_(diagnostics) {}

  int run() {
    const std::vector<std::string> names = list_risk_reports(kit_);
    for (const std::string& name : names) {
      const Next next = handle(name);
      if (next == Next::kStop) return kExitStopped;
      if (next == Next::kEndOfRun) break;
    }
    return end_of_run();
  }

 private:
  Next report(const std::string& message, Next next) {
    if (!message.empty()) diagnostics_ << message << '\n';
    return next;
  }
  Next report(const StreamOutcome& outcome) {
    return report(outcome.message,
                  outcome.kind == StreamOutcome::Kind::kCannotOpen ? Next::kEndOfRun : Next::kStop);
  }
  Next report(const ReaderStep& step) {
    switch (step.kind) {
      case Kind::kOk:
      case Kind::kSkip:
        return report(step.message, Next::kNextReport);
      case Kind::kEndOfRun:
        return report(step.message, Next::kEndOfRun);
      case Kind::kStop:
        break;
    }
    return report(step.message, Next::kStop);
  }

  // The phases of one risk report: read it (opening its reports at the data
  // marker), order the table columns, trace and compute the exceedance
  // values, then all summary blocks and all yearly tables.
  Next handle(const std::string& name) {
    RiskReportReader reader(name, tables_, risk_report_bytes_);
    ReaderStep step = reader.open();
    if (step.kind == Kind::kOk) step = reader.scan_header();
    if (step.kind != Kind::kOk) return report(step);
    const int chemicals = tables_.chemical_count;
    const std::string base = run_base_name(name);
    for (int c = 0; c < chemicals; ++c) {
      const std::string report_file = report_name(base, c);
      StreamOutcome outcome = streams_.open(c, report_file);
      std::string header;
      append_report_header(header);
      if (outcome.ok()) outcome = streams_.write(c, header);
      if (!outcome.ok()) return report(outcome);
    }
    step = reader.read_rows(row_failed_);
    if (step.kind != Kind::kOk) return report(step);
    const float average = simulation_average(tables_.average_sum, tables_.year_count);

    order_chronologically(tables_, order_);
    const Exceedance exceedance = compute_exceedance(tables_, average);
    if (exceedance.percentile) {
      for (const std::string& line : trace_lines(exceedance.weights)) kit_.trace_line(line);
    }
    for (int c = 0; c < chemicals; ++c) {
      std::string text;
      append_summary_block(text, exceedance, c);
      if (const StreamOutcome o = streams_.write(c, text); !o.ok()) return report(o);
    }
    for (int c = 0; c < chemicals; ++c) {
      std::string text;
      append_yearly_table(text, tables_, order_, c, yearly_fields_);
      if (const StreamOutcome o = streams_.write(c, text); !o.ok()) return report(o);
    }
    return Next::kNextReport;
  }

  int end_of_run() {
    if (row_failed_) {
      kit_.message_box(kit::Icon::kInformation, kErrorBoxText, kErrorBoxCaption);
      return kExitDone;
    }
    // Streams 1 to the last risk report's chemical count; the others are
    // closed as the program ends.
    const int last_count = tables_.chemical_count;
    for (int c = 0; c < last_count && last_count <= kStreams; ++c) {
      if (const StreamOutcome o = streams_.close(c); !o.ok()) {
        report(o);
        return kExitStopped;
      }
    }
    return kExitDone;
  }

  kit::Kit& kit_;
  std::ostream& diagnostics_;
  RiskTables tables_;
  std::string risk_report_bytes_;  // the file being read, its memory reused
  ChronologicalOrder order_;
  YearlyFields yearly_fields_;
  ReportStreams streams_;
  bool row_failed_ = false;  // a one-chemical row of the run met the end or failed
};

}  // namespace

int run_post_processor(kit::Kit& kit, std::ostream& diagnostics) {
  // The tables are large; keep them off the stack.
  const auto run = std::make_unique<Run>(kit, diagnostics);
  return run->run();
}

}  // namespace torva::postproc
