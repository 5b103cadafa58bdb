/*
 * Wraps XXH3's 128-bit streaming state behind an incomplete type, so that the header needs no
 * xxhash, and counts the bytes alongside the hash.
 */
#include "postproc/byte_digest.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace torva::postproc {

struct ByteDigest::State {
  XXH3_state_t xxh3;
};

// An XXH3 state must be reset before its first update.
ByteDigest::ByteDigest() : state_(std::make_unique<State>()) { reset(); }
ByteDigest::ByteDigest(ByteDigest&&) noexcept = default;
ByteDigest& ByteDigest::operator=(ByteDigest&&) noexcept = default;
ByteDigest::~ByteDigest() = default;

void ByteDigest::reset() {
  XXH3_128bits_reset(&state_->xxh3);
  length_ = 0;
}

void ByteDigest::add(std::span<const char> bytes) {
  XXH3_128bits_update(&state_->xxh3, bytes.data(), bytes.size());
  length_ += bytes.size();
}

ByteDigest::Value ByteDigest::value() const {
  const XXH128_hash_t hash = XXH3_128bits_digest(&state_->xxh3);
  // The digest is read without ending the stream, so more bytes may still be added.
  return {length_, hash.low64, hash.high64};
}

}  // namespace torva::postproc
