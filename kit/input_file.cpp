/*
 * Moves an open handle between InputFile objects, leaving the source without one so that only the
 * new owner closes it.
 */
#include "kit/input_file.h"

#include <utility>

namespace torva::kit {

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
