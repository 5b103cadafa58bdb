#include "postproc/run_loop.h"

#include <cstdint>
#include <string>
#include <vector>

#include "names/run_base_name.h"
#include "postproc/read_ahead.h"
#include "postproc/report_layout.h"
#include "postproc/report_names.h"
#include "postproc/report_plan.h"
#include "postproc/report_streams.h"
#include "postproc/risk_report_list.h"

namespace torva::postproc {

namespace {

using Kind = ReaderStep::Kind;

// How the handling of one risk report ended.
enum class Next { kNextReport, kEndOfRun, kStop };

// Clears the kit's shortage relief as the read-ahead it calls ends.
struct ReliefCleared {
  kit::Kit& kit;
  ~ReliefCleared() { kit.set_shortage_relief(nullptr); }
};

class Run {
 public:
  Run(kit::Kit& kit, std::ostream& diagnostics) : kit_(kit), diagnostics_(diagnostics) {}

  int run() {
    if (write_all(list_risk_reports(kit_)) == Next::kStop) return kExitStopped;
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

  // The risk reports in listing order, until one ends the run or the program.
  // An open of the run's own that lacks descriptors or memory stops the
  // reading ahead, whose workers may hold them, and is made again.
  Next write_all(const std::vector<std::string>& names) {
    ReadAhead plans(names);
    kit_.set_shortage_relief([&plans] { return plans.stop(); });
    const ReliefCleared cleared{kit_};
    for (const std::string& name : names) {
      const Next next = write(name, plans.take());
      if (next != Next::kNextReport) return next;
    }
    return Next::kNextReport;
  }

  // Carries out the plan of one risk report in the order of its phases: its
  // reports opened (each with its header) when the reading reached the data
  // marker, then, once the rows were read, the trace lines, all summary
  // blocks and all yearly tables.
  Next write(const std::string& name, const ReportPlan& plan) {
    last_chemical_count_ = plan.chemical_count;
    if (plan.front.kind != Kind::kOk) return report(plan.front);
    const std::string_view base = names::run_base_name(name);
    for (int c = 0; c < plan.chemical_count; ++c) {
      StreamOutcome outcome = streams_.open(c, report_name(base, c));
      if (outcome.ok()) outcome = streams_.write(c, header_);
      if (!outcome.ok()) return report(outcome);
    }
    row_failed_ = row_failed_ || plan.row_failed;
    if (plan.rows.kind != Kind::kOk) return report(plan.rows);
    if (plan.trace) {
      for (const std::string& line : *plan.trace) kit_.trace_line(line);
    }
    for (const auto* texts : {&plan.summaries, &plan.tables}) {
      for (int c = 0; c < plan.chemical_count; ++c) {
        const StreamOutcome o = streams_.write(c, (*texts)[static_cast<std::size_t>(c)]);
        if (!o.ok()) return report(o);
      }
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
    const int last_count = last_chemical_count_;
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
  const std::string header_ = [] {
    std::string text;
    append_report_header(text);
    return text;
  }();
  ReportStreams streams_{kit_};
  std::int32_t last_chemical_count_ = 1;  // of the last risk report read
  bool row_failed_ = false;               // a one-chemical row of the run met the end or failed
};

}  // namespace

int run_post_processor(kit::Kit& kit, std::ostream& diagnostics) {
  Run run(kit, diagnostics);
  return run.run();
}

}  // namespace torva::postproc
