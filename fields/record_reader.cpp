#include "fields/record_reader.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>

#include "fields/field_chars.h"
#include "fields/integer_field.h"
#include "fields/plain_real.h"
#include "fields/real_field.h"

namespace torva::fields {
namespace {

constexpr ReadOutcome kDone{kReadDone, {}};
constexpr ReadOutcome kEndOfFile{kReadEndOfFile, "End of file"};
constexpr ReadOutcome kAfterEnd{kReadAfterEnd, "Read after end of file"};
constexpr ReadOutcome kBadInteger{kReadBadInteger, "Bad value during integer read"};
constexpr ReadOutcome kIntegerOverflow{kReadIntegerOverflow,
                                       "Value overflowed during integer read"};
constexpr ReadOutcome kBadReal{kReadBadReal, "Bad value during floating point read"};

// Cuts one line into fields, moving the reader's position. A field stops
// early at a line end (LF, CR, or CR LF taken together), which it consumes;
// after that, or after the end of the file, every field is empty. Fields
// are views into the bytes held: nothing is copied. The bytes hold the
// record's layout width and one more character (for the LF of a CR LF), or
// everything up to the end of the file, so that their end is the file's end
// wherever a field reaches it.
class LineCursor {
 public:
  LineCursor(std::string_view bytes, std::size_t& pos) : bytes_(bytes), pos_(pos) {}

  // Up to `width` characters. A number field (`comma_ends`) also stops at a
  // comma, which is consumed but not part of the field.
  std::string_view take(int width, bool comma_ends) {
    if (ended_) return {};
    const std::size_t start = pos_;
    const std::size_t limit =
        std::min(bytes_.size(), start + static_cast<std::size_t>(std::max(width, 0)));
    for (std::size_t p = start; p < limit; ++p) {
      const char c = bytes_[p];
      if (c == '\n' || c == '\r') {
        pos_ = p + ((c == '\r' && p + 1 < bytes_.size() && bytes_[p + 1] == '\n') ? 2 : 1);
        ended_ = true;
        return bytes_.substr(start, p - start);
      }
      if (comma_ends && c == ',') {
        pos_ = p + 1;
        return bytes_.substr(start, p - start);
      }
    }
    pos_ = limit;
    if (pos_ == bytes_.size()) ended_ = true;
    return bytes_.substr(start, limit - start);
  }

  // nX: a comma is skipped like any other character.
  void skip(int width) { take(width, false); }

  // True when the fields met the line end or the end of the file. If not,
  // the rest of the line up to and including the next LF (a CR does not end
  // it there) is to be passed over.
  bool ended() const { return ended_; }

 private:
  std::string_view bytes_;
  std::size_t& pos_;
  bool ended_ = false;
};

void read_text_field(LineCursor& line, std::span<char> destination) {
  const std::string_view field = line.take(static_cast<int>(destination.size()), false);
  const auto rest = std::copy(field.begin(), field.end(), destination.begin());
  std::fill(rest, destination.end(), ' ');
}

ReadOutcome read_integer(LineCursor& line, int width, std::int32_t& destination) {
  const IntegerField field = read_integer_field(line.take(width, true));
  switch (field.status) {
    case IntegerStatus::kOk:
      destination = field.value;
      return kDone;
    case IntegerStatus::kBad:
      return kBadInteger;
    case IntegerStatus::kOverflow:
      return kIntegerOverflow;
  }
  return kBadInteger;
}

ReadOutcome read_real(LineCursor& line, int width, int decimals, float& destination) {
  const std::optional<float> value = read_real_field(line.take(width, true), decimals);
  if (!value) return kBadReal;
  destination = *value;
  return kDone;
}

bool matches(const Descriptor& descriptor, const Destination& destination) {
  switch (descriptor.kind) {
    case Descriptor::Kind::kText: {
      const auto* text = std::get_if<std::span<char>>(&destination);
      return text != nullptr && text->size() == static_cast<std::size_t>(descriptor.width);
    }
    case Descriptor::Kind::kInteger:
      return std::holds_alternative<std::int32_t*>(destination) &&
             std::get<std::int32_t*>(destination) != nullptr;
    case Descriptor::Kind::kReal:
      return std::holds_alternative<float*>(destination) &&
             std::get<float*>(destination) != nullptr;
    case Descriptor::Kind::kSkip:
      break;
  }
  return false;
}

// The characters a layout's fields can take at most.
std::size_t layout_width(std::span<const Descriptor> layout) {
  std::size_t width = 0;
  for (const Descriptor& d : layout) width += static_cast<std::size_t>(std::max(d.width, 0));
  return width;
}

void check_destinations(std::span<const Descriptor> layout,
                        std::span<const Destination> destinations) {
  std::size_t next = 0;
  for (const Descriptor& descriptor : layout) {
    if (descriptor.kind == Descriptor::Kind::kSkip) continue;
    if (next == destinations.size() || !matches(descriptor, destinations[next++])) {
      throw std::invalid_argument("record layout and destinations do not match");
    }
  }
  if (next != destinations.size()) {
    throw std::invalid_argument("more destinations than fields in the record layout");
  }
}

// Reads the fields of one line in layout order and stops at the first bad
// value, so that only the destinations before it are set.
ReadOutcome read_fields(LineCursor& line, std::span<const Descriptor> layout,
                        std::span<const Destination> destinations) {
  std::size_t next = 0;
  for (const Descriptor& d : layout) {
    ReadOutcome outcome = kDone;
    switch (d.kind) {
      case Descriptor::Kind::kSkip:
        line.skip(d.width);
        break;
      case Descriptor::Kind::kText:
        read_text_field(line, std::get<std::span<char>>(destinations[next++]));
        break;
      case Descriptor::Kind::kInteger:
        outcome = read_integer(line, d.width, *std::get<std::int32_t*>(destinations[next++]));
        break;
      case Descriptor::Kind::kReal:
        outcome = read_real(line, d.width, d.decimals, *std::get<float*>(destinations[next++]));
        break;
    }
    if (!outcome.ok()) return outcome;
  }
  return kDone;
}

// F6.0,n(E10.2,3X,I2,1X,I2,1X,I2), field by field in line order.
ReadOutcome read_row_fields(LineCursor& line, float& label, std::span<DataGroup> groups) {
  if (auto outcome = read_real(line, 6, 0, label); !outcome.ok()) return outcome;
  for (DataGroup& group : groups) {
    if (auto outcome = read_real(line, 10, 2, group.value); !outcome.ok()) return outcome;
    line.skip(3);
    if (auto outcome = read_integer(line, 2, group.year); !outcome.ok()) return outcome;
    line.skip(1);
    if (auto outcome = read_integer(line, 2, group.month); !outcome.ok()) return outcome;
    line.skip(1);
    if (auto outcome = read_integer(line, 2, group.day); !outcome.ok()) return outcome;
  }
  return kDone;
}

// The data row's fast path. When the row's full width lies before its line
// end and holds no CR, every field up to the first that holds a comma is
// exactly its width of characters: the cursor would cut the same slices.
// Those fields are read in place, the common spellings inline. No field
// reader takes a comma, so a field that holds one fails like a bad value.
constexpr std::size_t kLabelWidth = 6;   // F6.0
constexpr std::size_t kGroupWidth = 21;  // E10.2,3X,I2,1X,I2,1X,I2

// Real and I2 fields of the fast path; false when the field holds a bad
// value or a comma.
bool read_real_in_place(const char* p, std::size_t width, int decimals, float& destination) {
  const std::string_view field(p, width);
  std::optional<float> value = read_plain_real(field, decimals);
  if (!value) value = read_general_real(field, decimals);
  if (value) destination = *value;
  return value.has_value();
}

bool read_i2_in_place(const char* p, std::int32_t& destination) {
  if (is_digit(p[1]) && (p[0] == ' ' || is_digit(p[0]))) {
    destination = (p[0] == ' ' ? 0 : (p[0] - '0') * 10) + (p[1] - '0');
    return true;
  }
  const IntegerField value = read_integer_field(std::string_view(p, 2));
  if (value.status == IntegerStatus::kOk) destination = value.value;
  return value.status == IntegerStatus::kOk;
}

// Reads every field of a row of full width without line end, in line order.
// False as soon as a field holds a bad value or a comma; the destinations
// set until then are all before that field, and the general read of the row
// gives them the same values again, then decides the rest (also which bad
// value to report).
bool read_plain_row(const char* p, float& label, std::span<DataGroup> groups) {
  if (!read_real_in_place(p, kLabelWidth, 0, label)) return false;
  p += kLabelWidth;
  for (DataGroup& group : groups) {
    if (!read_real_in_place(p, 10, 2, group.value) || !read_i2_in_place(p + 13, group.year) ||
        !read_i2_in_place(p + 16, group.month) || !read_i2_in_place(p + 19, group.day)) {
      return false;
    }
    p += kGroupWidth;
  }
  return true;
}

}  // namespace

RecordReader::RecordReader(ByteSource& source, std::size_t buffer_size)
    : source_(&source),
      buffer_(std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(buffer_size, 1))),
      buffer_size_(std::max<std::size_t>(buffer_size, 1)),
      bytes_(buffer_.get(), 0),
      at_end_(false) {}

void RecordReader::hold(std::size_t count) {
  if (at_end_ || bytes_.size() - pos_ >= count) return;
  const std::size_t kept = bytes_.size() - pos_;
  if (count > buffer_size_) {
    auto wider = std::make_unique_for_overwrite<char[]>(count);
    std::copy(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), bytes_.end(), wider.get());
    buffer_ = std::move(wider);
    buffer_size_ = count;
  } else if (kept > 0 && pos_ > 0) {
    std::copy(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), bytes_.end(), buffer_.get());
  }
  std::size_t filled = kept;
  while (filled < count) {
    const std::size_t got =
        source_->read(std::span<char>(buffer_.get() + filled, buffer_size_ - filled));
    if (got == 0) {
      at_end_ = true;
      break;
    }
    filled += got;
  }
  bytes_ = std::string_view(buffer_.get(), filled);
  pos_ = 0;
}

void RecordReader::skip_line() {
  for (;;) {
    const std::size_t lf = bytes_.find('\n', pos_);
    if (lf != std::string_view::npos) {
      pos_ = lf + 1;
      return;
    }
    pos_ = bytes_.size();
    if (at_end_) return;
    hold(1);  // the next piece of the line
  }
}

ReadOutcome RecordReader::begin_record(std::size_t width) {
  if (end_reported_) return kAfterEnd;
  hold(width + 1);
  if (pos_ >= bytes_.size()) {
    end_reported_ = true;
    return kEndOfFile;
  }
  return kDone;
}

ReadOutcome RecordReader::read(std::span<const Descriptor> layout,
                               std::span<const Destination> destinations) {
  check_destinations(layout, destinations);
  if (auto outcome = begin_record(layout_width(layout)); !outcome.ok()) return outcome;
  LineCursor line(bytes_, pos_);
  const ReadOutcome outcome = read_fields(line, layout, destinations);
  if (!line.ended()) skip_line();
  return outcome;
}

ReadOutcome RecordReader::read_text(std::span<char, 50> line) {
  static constexpr Descriptor kLayout[] = {{Descriptor::Kind::kText, 50}};
  const Destination destinations[] = {std::span<char>(line)};
  return read(kLayout, destinations);
}

ReadOutcome RecordReader::read_count_line(std::int32_t& count) {
  static constexpr Descriptor kLayout[] = {{Descriptor::Kind::kSkip, 23},
                                           {Descriptor::Kind::kInteger, 8}};
  const Destination destinations[] = {&count};
  return read(kLayout, destinations);
}

ReadOutcome RecordReader::read_data_row(float& label, std::span<DataGroup> groups) {
  const std::size_t width = kLabelWidth + kGroupWidth * groups.size();
  if (auto outcome = begin_record(width); !outcome.ok()) return outcome;
  // An LF beyond the bytes held lies beyond the row's width too.
  std::size_t lf = bytes_.find('\n', pos_);
  if (lf == std::string_view::npos) lf = bytes_.size();
  if (lf - pos_ >= width && bytes_.substr(pos_, width).find('\r') == std::string_view::npos &&
      read_plain_row(bytes_.data() + pos_, label, groups)) {
    pos_ = lf;
    skip_line();
    return kDone;
  }
  LineCursor line(bytes_, pos_);
  const ReadOutcome outcome = read_row_fields(line, label, groups);
  if (!line.ended()) skip_line();
  return outcome;
}

}  // namespace torva::fields
