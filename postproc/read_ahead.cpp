#include "postproc/read_ahead.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "kit/kit.h"

namespace torva::postproc {

namespace {

using kit::InputFile;

// Plans made ahead of the one being written, per worker.
constexpr std::size_t kPlansPerWorker = 4;
constexpr unsigned kMostWorkers = 16;
// The bytes a plan made ahead may be made from: several times a risk
// report of the most chemicals and years. With the window's plans this
// bounds the memory the reading ahead holds.
constexpr std::size_t kMostBytesAhead = std::size_t{256} << 10;
// The piece of the turn's bytes compared at a time.
constexpr std::size_t kComparedPiece = std::size_t{64} << 10;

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
    made.reading.limit = kMostBytesAhead;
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
  const std::string_view expected = reading.bytes;
  std::size_t done = 0;
  while (done < expected.size()) {
    const std::span<char> piece(compared_.get(), std::min(kComparedPiece, expected.size() - done));
    const std::size_t got = file.read(piece);
    if (got == 0 || expected.substr(done, got) != std::string_view(piece.data(), got)) {
      return false;
    }
    done += got;
  }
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
