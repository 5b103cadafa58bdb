// Reading fixed-column records (lines) of a text file, held in memory or
// taken from a source piece by piece.
//
// A read takes exactly one line and splits it into fields by a layout of
// descriptors: nX skips n characters, Aw is a text field, Iw an integer
// field, Fw.d / Ew.d a real field (d decimals implied when the field has no
// decimal point). A field stops early at a line end (LF, CR, CR LF) and, in
// number fields, at a comma; a short or empty field reads as 0, +0.0 or
// blanks. Blanks inside number fields are ignored. Real fields convert their
// decimal value to the nearest single-precision value in one rounding.
//
// Outcome of a read: code 0 (every destination set), -1 at the end of the
// file (nothing set), or a positive code for a bad value: the destinations
// before the bad field are set, the bad one and all after it keep their
// contents. Once the end of the file has been reported, every further read
// fails with a positive code.
//
// From a source the reader holds a buffer of fixed size: of each record it
// keeps only the characters its layout can use (and one more, for a CR LF)
// and passes over the rest of the line in buffer-sized pieces, so that a
// line of any length takes no more memory. The reads are the same as those
// of the file held whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <variant>

namespace torva::fields {

// Codes of ReadOutcome, each with its own text.
inline constexpr int kReadDone = 0;
inline constexpr int kReadEndOfFile = -1;       // "End of file"
inline constexpr int kReadBadInteger = 1;       // "Bad value during integer read"
inline constexpr int kReadIntegerOverflow = 2;  // "Value overflowed during integer read"
inline constexpr int kReadBadReal = 3;          // "Bad value during floating point read"
inline constexpr int kReadAfterEnd = 4;         // "Read after end of file"

struct ReadOutcome {
  int code = 0;           // 0 read, -1 end of file, > 0 bad value
  std::string_view text;  // "End of file", "Bad value during integer read", ...
  bool ok() const { return code == 0; }
};

struct Descriptor {
  enum class Kind { kSkip, kText, kInteger, kReal };
  Kind kind;
  int width;
  int decimals = 0;  // kReal only
};

// One destination per kText, kInteger and kReal descriptor, in layout order.
// A text destination receives exactly its descriptor's width of characters.
using Destination = std::variant<std::int32_t*, float*, std::span<char>>;

// A risk report data row, F6.0,n(E10.2,3X,I2,1X,I2,1X,I2), in descriptors
// of the general read: the label, then each group.
inline constexpr Descriptor kDataRowLabel{Descriptor::Kind::kReal, 6, 0};
inline constexpr std::array<Descriptor, 7> kDataRowGroup = {{{Descriptor::Kind::kReal, 10, 2},
                                                             {Descriptor::Kind::kSkip, 3},
                                                             {Descriptor::Kind::kInteger, 2},
                                                             {Descriptor::Kind::kSkip, 1},
                                                             {Descriptor::Kind::kInteger, 2},
                                                             {Descriptor::Kind::kSkip, 1},
                                                             {Descriptor::Kind::kInteger, 2}}};

// One group of a risk report data row: E10.2,3X,I2,1X,I2,1X,I2.
struct DataGroup {
  float value = 0.0f;
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;
};

// Where a reader takes a file's bytes from, in pieces.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to buffer.size() bytes into the buffer, which is never empty; the
  // number given, 0 only at the end. A source that fails ends there; its
  // owner tells why.
  virtual std::size_t read(std::span<char> buffer) = 0;
};

inline constexpr std::size_t kRecordBufferSize = std::size_t{64} << 10;

class RecordReader {
 public:
  // The whole file in memory. The reader does not own the bytes; they must
  // outlive it.
  explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}
  // The file from a source, which must outlive the reader, through a buffer
  // of `buffer_size` bytes (more only for a layout wider than that).
  explicit RecordReader(ByteSource& source, std::size_t buffer_size = kRecordBufferSize);

  // Throws std::invalid_argument when the destinations do not match the
  // layout's A, I, F and E descriptors in number, kind or text width.
  ReadOutcome read(std::span<const Descriptor> layout, std::span<const Destination> destinations);

  // The layouts of the risk report, as reads of the generic kind.
  ReadOutcome read_text(std::span<char, 50> line);   // A50
  ReadOutcome read_count_line(std::int32_t& count);  // 23X,I8
  // F6.0,n(E10.2,3X,I2,1X,I2,1X,I2) with n = groups.size(). On a bad value
  // the groups before the bad field hold their new values.
  ReadOutcome read_data_row(float& label, std::span<DataGroup> groups);

 private:
  // The outcome for a record that cannot start: the end of the file (first
  // time) or a read after it; a default outcome when a record is there, with
  // at least `width` + 1 of its characters held (or all up to the end).
  ReadOutcome begin_record(std::size_t width);
  // Holds at least `count` characters from the position on, or all that are
  // left of the file.
  void hold(std::size_t count);
  // Passes over the rest of the line up to and including its next LF.
  void skip_line();

  ByteSource* source_ = nullptr;  // none: bytes_ is the whole file
  std::unique_ptr<char[]> buffer_;
  std::size_t buffer_size_ = 0;
  std::string_view bytes_;  // the whole file, or what the buffer holds
  std::size_t pos_ = 0;     // the next character in bytes_
  bool at_end_ = true;      // bytes_ reaches the end of the file
  bool end_reported_ = false;
};

}  // namespace torva::fields
