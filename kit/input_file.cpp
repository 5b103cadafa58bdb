#include "kit/input_file.h"

#include <numeric>
#include <utility>

namespace torva::kit {

namespace {

constexpr std::int64_t kSecond = 1'000'000'000;
// More than a tick of the system's coarse clock: 1 to 10 ms on Linux, about
// 16 ms on Windows.
constexpr std::int64_t kTick = 50'000'000;

// The coarsest granularity of a file system that could have given this
// time: a time cut to a granularity that divides a second is a multiple of
// it; whole seconds may come from FAT's 2 s.
std::int64_t possible_granularity(std::int64_t time) {
  std::int64_t fraction = time % kSecond;
  if (fraction < 0) fraction += kSecond;
  return fraction == 0 ? 2 * kSecond : std::gcd(fraction, kSecond);
}

bool older_than_a_change_at(std::int64_t stamped, std::int64_t time) {
  return stamped < time - possible_granularity(stamped) - kTick;
}

}  // namespace

bool settled_before(const FileStamp& stamp, std::int64_t time) {
  return older_than_a_change_at(stamp.written, time) && older_than_a_change_at(stamp.changed, time);
}

InputFile::InputFile(InputFile&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)), error_(other.error_) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, kNoHandle);
    error_ = other.error_;
  }
  return *this;
}

InputFile::~InputFile() { close(); }

}  // namespace torva::kit
