// Linked into a test program, this takes the place of the system's
// inotify_init1: the program cannot start inotify, as on a system without it
// or past the limit of instances. The POSIX kit then keeps no index of any
// folder and reads the folder at every lookup.
#include <sys/inotify.h>

#include <cerrno>

extern "C" int inotify_init1(int) noexcept {
  errno = EMFILE;
  return -1;
}
