#pragma once

#include <string_view>

namespace torva::kit::posix {

// Writes all of the text to the descriptor, going on after partial writes and
// interruptions. Returns 0, or the errno of the write that failed.
int write_all(int fd, std::string_view text);

}  // namespace torva::kit::posix
