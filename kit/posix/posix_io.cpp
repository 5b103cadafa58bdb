/*
 * Writes a whole text to a descriptor: each write's count trims the front of the view, and EINTR
 * retries, until nothing is left.
 */
#include "kit/posix/posix_io.h"

#include <unistd.h>

#include <cerrno>

namespace torva::kit::posix {

int write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace torva::kit::posix
