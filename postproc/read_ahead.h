// The plans of a run's risk reports, made in listing order by worker threads
// a bounded number ahead of the one being written, so that reading and
// computing overlap with writing.
//
// A plan made ahead saw the risk report as it was before the reports of the
// earlier risk reports were written, and before anything else changed in the
// folder since. It is used only when that makes no difference: plans are made
// ahead only when the folder has no symbolic links (through which a report
// could land in a risk report), and a risk report is planned again when its
// turn comes when it has another name too (a hard link), or when its size or
// time of last writing differ from those it had before it was read (it was
// removed, replaced or written to meanwhile).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "postproc/report_plan.h"

namespace torva::postproc {

class ReadAhead {
 public:
  // What tells whether a file changed: its size and time of last writing.
  struct FileStamp {
    bool found = false;  // false also when the file could not be looked at
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    bool operator==(const FileStamp&) const = default;
  };

  // As many workers as the machine has cores (none for a single risk report
  // or a folder with symbolic links).
  explicit ReadAhead(const std::vector<std::string>& names);
  // `workers` 0 plans each risk report when it is taken.
  ReadAhead(const std::vector<std::string>& names, int workers);
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;
  // Stops the workers; plans not taken are dropped.
  ~ReadAhead();

  // The plan of the next risk report in listing order, waiting until it is
  // made. Rethrows what making it threw.
  ReportPlan take();

 private:
  struct Slot {
    std::optional<ReportPlan> plan;
    FileStamp stamp;      // the risk report before it was read
    bool linked = false;  // the risk report has another name too
    std::exception_ptr error;
  };

  void work();
  ReportPlan plan_in_turn(const std::string& name);

  const std::vector<std::string>& names_;
  std::size_t window_ = 0;  // plans made or being made ahead, at most
  std::mutex mutex_;
  std::condition_variable room_;   // a worker may claim the next risk report
  std::condition_variable ready_;  // a plan was made
  std::vector<Slot> slots_;        // the plan of risk report i at i % window_
  std::size_t claimed_ = 0;        // risk reports a worker has claimed
  std::size_t taken_ = 0;          // plans taken
  bool stopping_ = false;
  std::vector<std::thread> workers_;
  std::unique_ptr<ReportPlanner> own_planner_;  // plans made in turn
};

}  // namespace torva::postproc
