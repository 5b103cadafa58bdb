#pragma once

namespace torva::kit::posix {

// The kit error code (kit.h) for a POSIX errno value. The one place where the
// POSIX kit translates a system error.
int error_from_errno(int err);

}  // namespace torva::kit::posix
