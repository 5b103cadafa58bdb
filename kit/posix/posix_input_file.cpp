#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kit/input_file.h"

namespace torva::kit {

namespace {

int descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

int open_retrying(const char* path, int flags) {
  int fd;
  do {
    fd = ::open(path, flags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The plain file of this name opened for reading, or -1 with errno set. An
// O_PATH descriptor opens nothing of the entry itself (a named pipe's
// writer is not let go, a device's driver not called); the file it names is
// then opened for reading through its entry under /proc, which is that very
// file whatever happens to the name meanwhile.
int open_plain_file(const char* name) {
  const int path_fd = open_retrying(name, O_PATH | O_CLOEXEC);
  if (path_fd < 0) return -1;
  struct stat status {};
  int fd = -1;
  if (fstat(path_fd, &status) != 0) {
    // errno says why
  } else if (!S_ISREG(status.st_mode)) {
    errno = EINVAL;
  } else {
    const std::string self = "/proc/self/fd/" + std::to_string(path_fd);
    fd = open_retrying(self.c_str(), O_RDONLY | O_CLOEXEC);
  }
  const int error = errno;
  ::close(path_fd);
  errno = error;
  return fd;
}

}  // namespace

InputFile InputFile::open(const std::string& name, Open how) {
  InputFile file;
  // O_RDONLY is fopen's "rb".
  const int fd = how == Open::kPlainFileOnly ? open_plain_file(name.c_str())
                                             : open_retrying(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    file.error_ = errno;
    return file;
  }
  file.handle_ = fd;
  return file;
}

void InputFile::close() {
  if (is_open()) ::close(descriptor(handle_));
  handle_ = kNoHandle;
}

std::size_t InputFile::read(std::span<char> buffer) {
  if (!is_open() || buffer.empty() || error_ != 0) return 0;
  for (;;) {
    const ssize_t got = ::read(descriptor(handle_), buffer.data(), buffer.size());
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) {
      error_ = errno;
      return 0;
    }
  }
}

bool InputFile::rewind() {
  struct stat status {};
  if (!is_open() || fstat(descriptor(handle_), &status) != 0 || !S_ISREG(status.st_mode)) {
    return false;
  }
  if (lseek(descriptor(handle_), 0, SEEK_SET) != 0) {
    error_ = errno;
    return false;
  }
  error_ = 0;
  return true;
}

}  // namespace torva::kit
