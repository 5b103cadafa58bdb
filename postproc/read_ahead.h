// The plans of a run's risk reports, made in listing order by worker threads
// a bounded number ahead of the one being written, so that reading and
// computing overlap with writing, with the outcome of a strictly sequential
// run.
//
// In its turn each risk report is opened as a sequential run opens it, and
// an open that fails then is the run's failure. A plan made ahead depends on
// nothing but the bytes its reading took and whether that reading met the
// end of the file; it is used only when the file opened in its turn reads
// as the same bytes (by their digest, ByteDigest), up to where that reading
// stopped, and ends there when that reading met the end. So a plan used is
// the one that the turn's own bytes give. Otherwise, and for a file that is
// no plain file, the file opened in its turn is read from its start and
// planned then.
//
// A worker opens nothing but plain files (a named pipe is never opened
// ahead), holds a file's bytes no longer than its reader's fixed buffer
// does, and gives up on any failure, which leaves the risk report to its
// turn. Threads are an optimisation: when none can be started, every risk
// report is read in its turn; stop() ends them at any time, so that an open
// of the run's own that lacked descriptors or memory can be made again
// without them.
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
#include "postproc/byte_digest.h"
#include "postproc/report_plan.h"

namespace torva::postproc {

class ReadAhead {
 public:
  // Two workers, fewer on a machine of fewer than three cores (none on one
  // core, and none for a single risk report).
  explicit ReadAhead(const std::vector<std::string>& names);
  // `workers` 0 plans each risk report when it is taken; so do as many as
  // cannot be started.
  ReadAhead(const std::vector<std::string>& names, int workers);
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;
  ~ReadAhead() { stop(); }

  // The plan of the next risk report in listing order, from the file opened
  // now: the one made ahead when the file reads as the bytes it was made
  // from. An open that lacks descriptors or memory is made again after
  // stop().
  ReportPlan take();

  // Ends the reading ahead: the workers are cancelled and joined, which
  // closes their files, and the plans not taken are dropped. From then on
  // each risk report is planned in its turn. True when there were workers
  // to stop. Called on the thread that takes the plans.
  bool stop();

  // How many of the plans taken were made ahead.
  std::size_t plans_made_ahead() const { return made_ahead_; }

 private:
  struct Slot {
    bool done = false;               // the worker is through with the risk report
    std::optional<ReportPlan> plan;  // none: to be made in its turn
    ReadingAhead reading;            // the bytes the plan was made from
  };

  void work();
  Slot plan_ahead(const std::string& name, std::unique_ptr<ReportPlanner>& planner);
  Slot take_slot();
  // True when the file's next bytes are those the reading took (by their
  // digest), and it ends after them where the reading met the end.
  bool reads_as(kit::InputFile& file, const ReadingAhead& reading);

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
  std::unique_ptr<char[]> compared_;            // the turn's bytes, a piece at a time
  ByteDigest turn_bytes_;                       // the digest of the turn's bytes
  std::size_t made_ahead_ = 0;
};

}  // namespace torva::postproc
