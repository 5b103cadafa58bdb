/*
 * Decodes UTF-8 names one unit at a time and maps each character to its simple uppercase form
 * through a table of runs. unit_at is the shared decoder: folded_name re-encodes its units, and
 * same_name_ignoring_case compares them. Both take a byte-wise path while the bytes are ASCII. A
 * byte that does not begin a valid sequence becomes a unit of its own, whose folded value lies
 * above every code point.
 */
#include "names/letter_case.h"

#include <algorithm>
#include <iterator>

#include "names/simple_upper_table.h"

namespace torva::names {
namespace {

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Picks 1 to 4 bytes by the code point's range; for example, U+00E9 gives 0xC3 0xA9.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char32_t simple_upper(char32_t c) {
  if (c < 0x80) return static_cast<char32_t>(ascii_upper(static_cast<char>(c)));
  // upper_bound finds the first run starting after c, so only the run before it can hold c; this
  // needs the table sorted by first.
  const auto* runs = std::begin(unicode::kUpperRuns);
  const auto* end = std::end(unicode::kUpperRuns);
  const auto* after = std::upper_bound(
      runs, end, c, [](char32_t point, const unicode::UpperRun& run) { return point < run.first; });
  if (after == runs) return c;
  const unicode::UpperRun& run = *(after - 1);
  const char32_t offset = c - run.first;
  // A run covers count points spaced stride apart from first. For a run with first 0x100, stride 2
  // and count 3, the points 0x100, 0x102 and 0x104 map, while 0x101 and 0x106 stay as they are.
  if (offset % run.stride != 0 || offset / run.stride >= run.count) return c;
  return static_cast<char32_t>(static_cast<std::int32_t>(c) + run.delta);
}

// The shortest form only (no overlong one), no surrogate, nothing past
// U+10FFFF: the ranges of the second byte below say so.
NameUnit unit_at(std::string_view name, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(name[at + i]); };
  const unsigned char lead = byte(0);
  // Adding the byte keeps each invalid byte distinct from every character and from the other stray
  // bytes.
  const NameUnit stray{kStrayByte + lead, 1};
  if (lead < 0x80) return {static_cast<char32_t>(ascii_upper(static_cast<char>(lead))), 1};
  std::size_t length = 0;
  char32_t c = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // 0xC0 and 0xC1 could only start overlong two-byte forms, so two-byte leads begin at 0xC2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
    // Narrowing the second byte's range rejects overlong forms after 0xE0 and surrogates after
    // 0xED. The same is done for 0xF0 (overlong) and 0xF4 (past U+10FFFF).
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return stray;
  }
  // For a truncated or out-of-range sequence, only the lead byte is stray; the bytes after it are
  // read later as units of their own.
  if (name.size() - at < length || byte(1) < low || byte(1) > high) return stray;
  for (std::size_t i = 1; i < length; ++i) {
    if (!continuation(byte(i))) return stray;
    c = (c << 6) | (byte(i) & 0x3F);
  }
  return {simple_upper(c), length};
}

std::string folded_name(std::string_view name) {
  std::string folded;
  folded.reserve(name.size());
  // An all-ASCII name needs no decoding, and its folded form keeps its length.
  if (is_ascii(name)) {
    for (char c : name) folded += ascii_upper(c);
    return folded;
  }
  for (std::size_t at = 0; at < name.size();) {
    const NameUnit unit = unit_at(name, at);
    if (unit.folded >= kStrayByte) {
      // A stray byte is copied as it is, not encoded from its kStrayByte value.
      folded += name[at];
    } else {
      append_utf8(folded, unit.folded);
    }
    at += unit.length;
  }
  return folded;
}

// Byte by byte while both names are ASCII there; unit by unit from the first
// other byte on (both names are at a unit's start there).
bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[j]);
    // The bytes are compared directly only when both are ASCII. Otherwise both positions are
    // decoded, which stays aligned because an ASCII byte is always a whole unit.
    if (x < 0x80 && y < 0x80) {
      if (ascii_upper(a[i]) != ascii_upper(b[j])) return false;
      ++i;
      ++j;
      continue;
    }
    const NameUnit u = unit_at(a, i);
    const NameUnit v = unit_at(b, j);
    if (u.folded != v.folded) return false;
    i += u.length;
    j += v.length;
  }
  // A name that is a proper prefix of the other is not the same.
  return i == a.size() && j == b.size();
}

}  // namespace torva::names
