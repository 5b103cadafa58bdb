// A digest of a stream of bytes fed in pieces: the number of bytes and
// their 128-bit XXH3 hash. Two streams of equal digests are taken for the
// same bytes: two that differ agree by chance with a probability of 2^-128.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace torva::postproc {

class ByteDigest {
 public:
  struct Value {
    std::uint64_t length = 0;
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const Value&) const = default;
  };

  // The digest of no bytes.
  ByteDigest();
  ByteDigest(ByteDigest&&) noexcept;
  ByteDigest& operator=(ByteDigest&&) noexcept;
  ~ByteDigest();

  // Starts again from no bytes.
  void reset();
  // The next bytes of the stream.
  void add(std::span<const char> bytes);
  std::uint64_t length() const { return length_; }
  Value value() const;

 private:
  struct State;
  std::unique_ptr<State> state_;  // XXH3's running state
  std::uint64_t length_ = 0;
};

}  // namespace torva::postproc
