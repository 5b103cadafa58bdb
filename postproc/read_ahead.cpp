#include "postproc/read_ahead.h"

#include <algorithm>

namespace torva::postproc {

namespace {

using kit::InputFile;

// Plans made ahead of the one being written, per worker.
constexpr std::size_t kPlansPerWorker = 4;
constexpr unsigned kMostWorkers = 16;

int default_workers(const std::vector<std::string>& names) {
  if (names.size() < 2) return 0;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<int>(std::min({cores, kMostWorkers, static_cast<unsigned>(names.size())}));
}

}  // namespace

ReadAhead::ReadAhead(const std::vector<std::string>& names)
    : ReadAhead(names, default_workers(names)) {}

ReadAhead::ReadAhead(const std::vector<std::string>& names, int workers) : names_(names) {
  if (workers <= 0) return;
  try {
    window_ = kPlansPerWorker * static_cast<std::size_t>(workers);
    slots_.resize(window_);
    workers_.reserve(static_cast<std::size_t>(workers));
    for (int w = 0; w < workers; ++w) workers_.emplace_back([this] { work(); });
  } catch (...) {
    // No thread, or no more threads, can be started (std::system_error), or
    // no memory for them: the workers that run are enough.
  }
  if (workers_.empty()) {
    window_ = 0;
    slots_.clear();
  }
}

ReadAhead::~ReadAhead() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  room_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void ReadAhead::work() {
  std::unique_ptr<ReportPlanner> planner;  // its tables are large: made when needed
  std::unique_lock lock(mutex_);
  for (;;) {
    room_.wait(lock, [this] {
      return stopping_ || (claimed_ < names_.size() && claimed_ < taken_ + window_);
    });
    if (stopping_) return;
    const std::size_t i = claimed_++;
    lock.unlock();
    Slot made = plan_ahead(names_[i], planner);
    made.done = true;
    lock.lock();
    slots_[i % window_] = std::move(made);
    ready_.notify_all();
  }
}

ReadAhead::Slot ReadAhead::plan_ahead(const std::string& name,
                                      std::unique_ptr<ReportPlanner>& planner) {
  Slot made;
  try {
    if (!planner) planner = std::make_unique<ReportPlanner>();
    const std::int64_t began = kit::clock_now();
    InputFile file = InputFile::open(name, InputFile::Open::kOutOfTheWay);
    if (!file.is_open()) return made;
    const std::optional<kit::FileStamp> before = file.stamp();
    if (!before || !kit::settled_before(*before, began)) return made;
    ReportPlan plan = planner->plan(name, file, &stopping_);
    const std::optional<kit::FileStamp> after = file.stamp();
    if (plan.file_failed || after != before) return made;
    made.plan = std::move(plan);
    made.stamp = *before;
  } catch (...) {
    // A failure of the process (memory), not of the file.
    made.plan.reset();
  }
  return made;
}

ReadAhead::Slot ReadAhead::take_slot() {
  Slot slot;
  bool wake = false;
  {
    std::unique_lock lock(mutex_);
    Slot& s = slots_[taken_ % window_];
    ready_.wait(lock, [&s] { return s.done; });
    slot = std::move(s);
    s = Slot();
    ++taken_;
    // Waking a worker costs the system more than a plan's writing: the
    // workers sleep until half the window is free again, then all go on.
    wake = taken_ + window_ - claimed_ == window_ / 2;
  }
  if (wake) room_.notify_all();
  return slot;
}

ReportPlan ReadAhead::take() {
  const std::string& name = names_[taken_];
  InputFile file = InputFile::open(name, InputFile::Open::kLikeFopen);
  if (!workers_.empty()) {
    Slot slot = take_slot();
    if (slot.plan && file.is_open() && file.stamp() == slot.stamp) {
      ++made_ahead_;
      return std::move(*slot.plan);
    }
  } else {
    ++taken_;
  }
  if (!own_planner_) own_planner_ = std::make_unique<ReportPlanner>();
  return own_planner_->plan(name, file);
}

}  // namespace torva::postproc
