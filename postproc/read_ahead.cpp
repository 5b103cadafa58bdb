#include "postproc/read_ahead.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "kit/kit.h"

namespace torva::postproc {

namespace {

namespace fs = std::filesystem;

// Plans made ahead of the one being written, per worker.
constexpr std::size_t kPlansPerWorker = 4;
constexpr unsigned kMostWorkers = 16;

bool folder_has_symbolic_links() {
  std::error_code ec;
  for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code link_ec;
    if (it->is_symlink(link_ec)) return true;
  }
  return false;
}

ReadAhead::FileStamp stamp_of(const std::string& name) {
  std::error_code ec;
  ReadAhead::FileStamp stamp;
  const fs::path path = kit::file_path(name);
  stamp.size = fs::file_size(path, ec);
  if (ec) return {};
  stamp.written = fs::last_write_time(path, ec);
  if (ec) return {};
  stamp.found = true;
  return stamp;
}

bool has_other_names(const std::string& name) {
  std::error_code ec;
  const std::uintmax_t links = fs::hard_link_count(kit::file_path(name), ec);
  return !ec && links > 1;
}

int default_workers(const std::vector<std::string>& names) {
  if (names.size() < 2 || folder_has_symbolic_links()) return 0;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<int>(std::min({cores, kMostWorkers, static_cast<unsigned>(names.size())}));
}

}  // namespace

ReadAhead::ReadAhead(const std::vector<std::string>& names)
    : ReadAhead(names, default_workers(names)) {}

ReadAhead::ReadAhead(const std::vector<std::string>& names, int workers) : names_(names) {
  if (workers <= 0) return;
  window_ = kPlansPerWorker * static_cast<std::size_t>(workers);
  slots_.resize(window_);
  workers_.reserve(static_cast<std::size_t>(workers));
  for (int w = 0; w < workers; ++w) workers_.emplace_back([this] { work(); });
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
  const auto planner = std::make_unique<ReportPlanner>();  // its tables are large
  std::unique_lock lock(mutex_);
  for (;;) {
    room_.wait(lock, [this] {
      return stopping_ || (claimed_ < names_.size() && claimed_ < taken_ + window_);
    });
    if (stopping_) return;
    const std::size_t i = claimed_++;
    lock.unlock();
    Slot made;
    try {
      made.stamp = stamp_of(names_[i]);  // before the reading: a later change shows
      made.plan = planner->plan(names_[i]);
      made.linked = has_other_names(names_[i]);
    } catch (...) {
      made.error = std::current_exception();
    }
    lock.lock();
    slots_[i % window_] = std::move(made);
    ready_.notify_all();
  }
}

ReportPlan ReadAhead::take() {
  const std::size_t i = taken_;
  if (workers_.empty()) {
    ++taken_;
    return plan_in_turn(names_[i]);
  }
  Slot slot;
  bool wake = false;
  {
    std::unique_lock lock(mutex_);
    Slot& s = slots_[i % window_];
    ready_.wait(lock, [&s] { return s.plan.has_value() || s.error != nullptr; });
    slot = std::move(s);
    s = Slot();
    ++taken_;
    // Waking a worker costs the system more than a plan's writing: the
    // workers sleep until half the window is free again, then all go on.
    wake = taken_ + window_ - claimed_ == window_ / 2;
  }
  if (wake) room_.notify_all();
  if (slot.error) std::rethrow_exception(slot.error);
  if (slot.linked || stamp_of(names_[i]) != slot.stamp) return plan_in_turn(names_[i]);
  return std::move(*slot.plan);
}

ReportPlan ReadAhead::plan_in_turn(const std::string& name) {
  if (!own_planner_) own_planner_ = std::make_unique<ReportPlanner>();
  return own_planner_->plan(name);
}

}  // namespace torva::postproc
