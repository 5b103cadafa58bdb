// A file held in memory, given to a record reader in pieces of at most a
// set size: the reads of a real file that returns less than was asked for.
// Shared by the record reader's tests and its fuzz target.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "fields/record_reader.h"

namespace torva::fields::test {

class PieceSource final : public ByteSource {
 public:
  PieceSource(std::string_view bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
  std::size_t read(std::span<char> buffer) override {
    const std::size_t n = std::min({buffer.size(), piece_, bytes_.size()});
    std::copy_n(bytes_.begin(), n, buffer.begin());
    bytes_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view bytes_;
  std::size_t piece_;
};

}  // namespace torva::fields::test
