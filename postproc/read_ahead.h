// The plans of a run's risk reports, made in listing order by worker threads
// a bounded number ahead of the one being written, so that reading and
// computing overlap with writing, with the outcome of a strictly sequential
// run.
//
// In its turn each risk report is opened as a sequential run opens it, and
// an open that fails then is the run's failure. A plan made ahead is used
// only when the file opened in its turn is provably the one that was read
// ahead, unchanged since: the same identity (device and inode; volume serial
// number and file index), size, time of writing and time of change, taken
// from the open file before and after the reading ahead and again in its
// turn, and the file's times old enough when the reading ahead began that a
// later change must show in them (kit::settled_before; a file changed just
// before is read in its turn). A change through any name of the file, a
// time of writing set back, new rights: each gives a new time of change.
// Anything else (a file that could not be opened or read ahead, a failure of
// the process, such as memory, a file that is no plain file) leaves the risk
// report to be read in its turn, from the file opened then.
//
// Threads are an optimisation: when none can be started, every risk report
// is read in its turn.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kit/input_file.h"
#include "postproc/report_plan.h"

namespace torva::postproc {

class ReadAhead {
 public:
  // As many workers as the machine has cores (none for a single risk report).
  explicit ReadAhead(const std::vector<std::string>& names);
  // `workers` 0 plans each risk report when it is taken; so do as many as
  // cannot be started.
  ReadAhead(const std::vector<std::string>& names, int workers);
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;
  // Stops the workers, cancelling their reading; plans not taken are dropped.
  ~ReadAhead();

  // The plan of the next risk report in listing order, made from the file
  // opened now, or the one made ahead of the same unchanged file.
  ReportPlan take();

  // How many of the plans taken were made ahead.
  std::size_t plans_made_ahead() const { return made_ahead_; }

 private:
  struct Slot {
    bool done = false;               // the worker is through with the risk report
    std::optional<ReportPlan> plan;  // none: to be made in its turn
    kit::FileStamp stamp;            // the file the plan read
  };

  void work();
  Slot plan_ahead(const std::string& name, std::unique_ptr<ReportPlanner>& planner);
  Slot take_slot();

  const std::vector<std::string>& names_;
  std::size_t window_ = 0;  // plans made or being made ahead, at most
  std::mutex mutex_;
  std::condition_variable room_;   // a worker may claim the next risk report
  std::condition_variable ready_;  // a worker is through with a risk report
  std::vector<Slot> slots_;        // risk report i at i % window_
  std::size_t claimed_ = 0;        // risk reports a worker has claimed
  std::size_t taken_ = 0;          // plans taken
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> workers_;
  std::unique_ptr<ReportPlanner> own_planner_;  // plans made in turn
  std::size_t made_ahead_ = 0;
};

}  // namespace torva::postproc
