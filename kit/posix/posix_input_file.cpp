#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "kit/input_file.h"

namespace torva::kit {

namespace {

std::int64_t nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

int descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

std::int64_t clock_now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return nanoseconds(now);
}

InputFile InputFile::open(const std::string& name, Open how) {
  InputFile file;
  // O_RDONLY is fopen's "rb". Out of the way, a named pipe must not hold the
  // opener, and only a plain file is kept.
  const int flags = O_RDONLY | O_CLOEXEC | (how == Open::kOutOfTheWay ? O_NONBLOCK : 0);
  int fd;
  do {
    fd = ::open(name.c_str(), flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    file.error_ = errno;
    return file;
  }
  file.handle_ = fd;
  if (how == Open::kOutOfTheWay) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
      file = InputFile();
      file.error_ = EINVAL;
    }
  }
  return file;
}

void InputFile::close() {
  if (is_open()) ::close(descriptor(handle_));
  handle_ = kNoHandle;
}

std::size_t InputFile::read(std::span<char> buffer) {
  if (!is_open() || buffer.empty()) return 0;
  for (;;) {
    const ssize_t got = ::read(descriptor(handle_), buffer.data(), buffer.size());
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) {
      error_ = errno;
      return 0;
    }
  }
}

std::optional<FileStamp> InputFile::stamp() const {
  struct stat status {};
  if (!is_open() || fstat(descriptor(handle_), &status) != 0) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(status.st_dev),
                   static_cast<std::uint64_t>(status.st_ino),
                   static_cast<std::uint64_t>(status.st_size), nanoseconds(status.st_mtim),
                   nanoseconds(status.st_ctim)};
}

}  // namespace torva::kit
