#include "postproc/read_ahead.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "kit/kit.h"

namespace torva::postproc {

namespace {

using kit::InputFile;

// Plans made ahead of the one being written, per worker.
constexpr std::size_t kPlansPerWorker = 8;
// The writing on the main thread bounds the run: a risk report takes a
// worker a fraction of the time its reports take to write. Two workers keep
// well ahead; more only compete with the writing for the machine (memory,
// the system's locks), which measured slower.
constexpr unsigned kMostWorkers = 2;
// The piece of the turn's bytes read at a time.
constexpr std::size_t kComparedPiece = std::size_t{64} << 10;

int default_workers(const std::vector<std::string>& names) {
  if (names.size() < 2) return 0;
  // One core is the writing's.
  const unsigned spare_cores = std::max(1u, std::thread::hardware_concurrency()) - 1;
  return static_cast<int>(
      std::min({spare_cores, kMostWorkers, static_cast<unsigned>(names.size())}));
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

bool ReadAhead::stop() {
  if (workers_.empty()) return false;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  room_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
  slots_.clear();
  window_ = 0;
  return true;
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
    InputFile file = InputFile::open(name, InputFile::Open::kPlainFileOnly);
    if (!file.is_open()) return made;
    made.reading.cancelled = &stopping_;
    ReportPlan plan = planner->plan(name, file, &made.reading);
    if (plan.file_failed) return Slot();
    made.plan = std::move(plan);
  } catch (...) {
    // A failure of the process (memory), not of the file.
    return Slot();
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

bool ReadAhead::reads_as(InputFile& file, const ReadingAhead& reading) {
  if (!compared_) compared_ = std::make_unique_for_overwrite<char[]>(kComparedPiece);
  turn_bytes_.reset();
  const std::uint64_t length = reading.taken.length();
  while (turn_bytes_.length() < length) {
    const std::size_t got = file.read(
        std::span<char>(compared_.get(), static_cast<std::size_t>(std::min<std::uint64_t>(
                                             kComparedPiece, length - turn_bytes_.length()))));
    if (got == 0) return false;
    turn_bytes_.add(std::span<const char>(compared_.get(), got));
  }
  if (turn_bytes_.value() != reading.taken.value()) return false;
  if (!reading.end) return true;
  char beyond = 0;
  return file.read(std::span<char>(&beyond, 1)) == 0 && file.error() == 0;
}

ReportPlan ReadAhead::take() {
  const std::string& name = names_[taken_];
  InputFile file = InputFile::open(name, InputFile::Open::kLikeFopen);
  if (!file.is_open() && kit::Kit::is_shortage(file.error()) && stop()) {
    file = InputFile::open(name, InputFile::Open::kLikeFopen);
  }
  if (!workers_.empty()) {
    Slot slot = take_slot();
    // rewind(): a plain file, read from its start.
    if (slot.plan && file.rewind()) {
      if (reads_as(file, slot.reading)) {
        ++made_ahead_;
        return std::move(*slot.plan);
      }
      file.rewind();  // the turn's own bytes, from the start; a failure reads as one
    }
  } else {
    ++taken_;
  }
  if (!own_planner_) own_planner_ = std::make_unique<ReportPlanner>();
  return own_planner_->plan(name, file);
}

}  // namespace torva::postproc
