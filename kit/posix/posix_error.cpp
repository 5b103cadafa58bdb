/*
 * Maps errno values to the kit's error codes, several errno values sharing one code. Any value not
 * listed, negative ones included, gives kErrorOther.
 */
#include "kit/posix/posix_error.h"

#include <cerrno>

#include "kit/kit.h"

namespace torva::kit::posix {

int error_from_errno(int err) {
  switch (err) {
    case 0:
      return kErrorNone;
    case ENOENT:
    case ENOTDIR:
      return kErrorNotFound;
    case EEXIST:
    case ENOTEMPTY:
      return kErrorExists;
    case EACCES:
    case EPERM:
    case EROFS:
    // An entry in use (EBUSY, ETXTBSY) counts as access denied.
    case EBUSY:
    case ETXTBSY:
      return kErrorAccessDenied;
    case EISDIR:
      return kErrorIsFolder;
    case ENAMETOOLONG:
      return kErrorNameTooLong;
    case ENOEXEC:
      return kErrorCannotStart;
    default:
      return kErrorOther;
  }
}

}  // namespace torva::kit::posix
