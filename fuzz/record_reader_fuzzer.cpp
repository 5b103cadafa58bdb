// Reads arbitrary bytes as a file with the record reader and checks what a
// read may set. Input: one byte choosing the layout of the first record, one
// choosing the layout of every later record, then (when either is the
// generated layout) a count and two bytes per descriptor, then the file.
//
// Properties of every read:
//  - the same bytes read twice, once into destinations filled with 0xA5
//    bytes and once into destinations filled with 0x5A bytes, give the same
//    outcome; a destination that holds the same bytes in both runs was set
//    (as no value equals both fillings), one that still holds its filling in
//    both was left untouched, and nothing else may happen;
//  - a read that succeeds sets every destination; the end of the file and a
//    read after it set none, and once the end has been reported every later
//    read fails with a positive code;
//  - a bad value sets exactly the destinations before one field, and that
//    field is of the kind the code names; the layout cut before that field
//    reads those same values, and the layout cut after it fails alike;
//  - the file read from a source in small pieces, through a buffer smaller
//    than its lines (sizes drawn from the input's length), gives every read
//    the same outcome and destinations as the file held whole.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fields/record_reader.h"
#include "fuzz/fuzz_require.h"
#include "tests/fields/piece_source.h"

namespace {

using torva::fields::DataGroup;
using torva::fields::Descriptor;
using torva::fields::Destination;
using torva::fields::ReadOutcome;
using torva::fields::RecordReader;
using torva::fields::test::PieceSource;
using Kind = Descriptor::Kind;

enum class Mode { kText, kCountLine, kRow14, kRow28, kRow42, kGenerated, kCount };

Mode mode_of(std::uint8_t byte) { return static_cast<Mode>(byte % static_cast<int>(Mode::kCount)); }

int row_groups(Mode mode) {
  switch (mode) {
    case Mode::kRow14:
      return 14;
    case Mode::kRow28:
      return 28;
    case Mode::kRow42:
      return 42;
    default:
      return 0;
  }
}

// The generic layout that a mode's read stands for.
std::vector<Descriptor> layout_of(Mode mode, const std::vector<Descriptor>& generated) {
  switch (mode) {
    case Mode::kText:
      return {{Kind::kText, 50}};
    case Mode::kCountLine:
      return {{Kind::kSkip, 23}, {Kind::kInteger, 8}};
    case Mode::kGenerated:
      return generated;
    default:
      break;
  }
  std::vector<Descriptor> layout{torva::fields::kDataRowLabel};
  for (int g = 0; g < row_groups(mode); ++g) {
    layout.insert(layout.end(), torva::fields::kDataRowGroup.begin(),
                  torva::fields::kDataRowGroup.end());
  }
  return layout;
}

// Up to 16 descriptors of any kind, widths 0 to 63 (1 to 64 for text, so
// that a set text field always shows), decimals 0 to 15.
std::vector<Descriptor> generated_layout(std::string_view& input) {
  std::vector<Descriptor> layout;
  if (input.empty()) return layout;
  const std::size_t count = 1 + static_cast<std::uint8_t>(input[0]) % 16;
  input.remove_prefix(1);
  for (std::size_t i = 0; i < count && input.size() >= 2; ++i) {
    const auto a = static_cast<std::uint8_t>(input[0]);
    const auto b = static_cast<std::uint8_t>(input[1]);
    input.remove_prefix(2);
    const auto kind = static_cast<Kind>(a % 4);
    const int width = kind == Kind::kText ? 1 + a / 4 : a / 4;
    layout.push_back({kind, width, kind == Kind::kReal ? b % 16 : 0});
  }
  return layout;
}

// The destinations of one read as raw bytes in layout order: 4 bytes for
// each I, F and E field, w bytes for each Aw field.
using Cells = std::string;

// Where each destination's bytes start, and the end of the last.
std::vector<std::size_t> cell_starts(const std::vector<Descriptor>& layout) {
  std::vector<std::size_t> starts{0};
  for (const Descriptor& d : layout) {
    if (d.kind == Kind::kSkip) continue;
    const std::size_t size = d.kind == Kind::kText ? static_cast<std::size_t>(d.width) : 4;
    starts.push_back(starts.back() + size);
  }
  return starts;
}

// A data row's destinations in line order are exactly the bytes of the label
// and the groups.
static_assert(sizeof(DataGroup) == 16 && offsetof(DataGroup, value) == 0 &&
              offsetof(DataGroup, year) == 4 && offsetof(DataGroup, month) == 8 &&
              offsetof(DataGroup, day) == 12);

// Reads one record in the given mode: through the reader's own call for the
// risk report layouts, through the generic read for the generated one.
ReadOutcome read_record(RecordReader& reader, Mode mode, const std::vector<Descriptor>& layout,
                        Cells& cells) {
  switch (mode) {
    case Mode::kText:
      return reader.read_text(std::span<char, 50>(cells.data(), 50));
    case Mode::kCountLine: {
      std::int32_t count;
      std::memcpy(&count, cells.data(), 4);
      const ReadOutcome outcome = reader.read_count_line(count);
      std::memcpy(cells.data(), &count, 4);
      return outcome;
    }
    case Mode::kGenerated:
      break;
    default: {
      float label;
      std::vector<DataGroup> groups(static_cast<std::size_t>(row_groups(mode)));
      const std::size_t group_bytes = groups.size() * sizeof(DataGroup);
      std::memcpy(&label, cells.data(), 4);
      std::memcpy(groups.data(), cells.data() + 4, group_bytes);
      const ReadOutcome outcome = reader.read_data_row(label, groups);
      std::memcpy(cells.data(), &label, 4);
      std::memcpy(cells.data() + 4, groups.data(), group_bytes);
      return outcome;
    }
  }
  // Text fields read straight into the cells; numbers through copies, as the
  // cells need not be aligned for them.
  std::vector<std::int32_t> integers(layout.size());
  std::vector<float> reals(layout.size());
  std::vector<Destination> destinations;
  std::size_t at = 0;
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const Descriptor& d = layout[i];
    if (d.kind == Kind::kText) {
      destinations.emplace_back(
          std::span<char>(cells.data() + at, static_cast<std::size_t>(d.width)));
      at += static_cast<std::size_t>(d.width);
    } else if (d.kind == Kind::kInteger) {
      std::memcpy(&integers[i], cells.data() + at, 4);
      destinations.emplace_back(&integers[i]);
      at += 4;
    } else if (d.kind == Kind::kReal) {
      std::memcpy(&reals[i], cells.data() + at, 4);
      destinations.emplace_back(&reals[i]);
      at += 4;
    }
  }
  const ReadOutcome outcome = reader.read(layout, destinations);
  at = 0;
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const Descriptor& d = layout[i];
    if (d.kind == Kind::kText) at += static_cast<std::size_t>(d.width);
    if (d.kind == Kind::kInteger) std::memcpy(cells.data() + at, &integers[i], 4), at += 4;
    if (d.kind == Kind::kReal) std::memcpy(cells.data() + at, &reals[i], 4), at += 4;
  }
  return outcome;
}

bool same(const ReadOutcome& a, const ReadOutcome& b) {
  return a.code == b.code && a.text == b.text;
}

// The descriptors of `layout` up to (not including) its destination number
// `field`, or up to and including it.
std::vector<Descriptor> cut_layout(const std::vector<Descriptor>& layout, std::size_t field,
                                   bool include_field) {
  std::vector<Descriptor> cut;
  std::size_t seen = 0;
  for (const Descriptor& d : layout) {
    if (d.kind != Kind::kSkip) {
      if (seen == field) {
        if (include_field) cut.push_back(d);
        break;
      }
      ++seen;
    }
    cut.push_back(d);
  }
  return cut;
}

// One layout with where its destinations' bytes lie.
struct Shape {
  explicit Shape(std::vector<Descriptor> descriptors)
      : layout(std::move(descriptors)), starts(cell_starts(layout)) {}
  std::vector<Descriptor> layout;
  std::vector<std::size_t> starts;

  std::size_t fields() const { return starts.size() - 1; }
  Cells filled(char fill) const { return Cells(starts.back(), fill); }
};

struct Plan {
  Mode first;
  Mode later;
  Shape first_shape;
  Shape later_shape;
  std::string_view file;

  Mode mode(std::size_t record) const { return record == 0 ? first : later; }
  const Shape& shape(std::size_t record) const { return record == 0 ? first_shape : later_shape; }
};

// A reader that has read `records` records of the plan, for a fresh look at
// the next one.
RecordReader reader_at(const Plan& plan, std::size_t records) {
  RecordReader reader(plan.file);
  for (std::size_t r = 0; r < records; ++r) {
    Cells cells = plan.shape(r).filled(0);
    read_record(reader, plan.mode(r), plan.shape(r).layout, cells);
  }
  return reader;
}

// The bad field of record `record` is destination `field`: the layout cut
// before it reads the values `set`, and the layout cut after it fails with
// the same outcome.
void check_cut_layouts(const Plan& plan, std::size_t record, std::size_t field,
                       std::string_view set, const ReadOutcome& outcome) {
  const auto& layout = plan.shape(record).layout;
  const auto before = cut_layout(layout, field, false);
  Cells cells = Shape(before).filled('\xA5');
  RecordReader reader = reader_at(plan, record);
  FUZZ_REQUIRE(read_record(reader, Mode::kGenerated, before, cells).ok());
  FUZZ_REQUIRE(cells == set);

  const auto through = cut_layout(layout, field, true);
  cells = Shape(through).filled('\xA5');
  reader = reader_at(plan, record);
  FUZZ_REQUIRE(same(read_record(reader, Mode::kGenerated, through, cells), outcome));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.size() < 2) return 0;
  const Mode first = mode_of(static_cast<std::uint8_t>(input[0]));
  const Mode later = mode_of(static_cast<std::uint8_t>(input[1]));
  input.remove_prefix(2);
  std::vector<Descriptor> generated;
  if (first == Mode::kGenerated || later == Mode::kGenerated) generated = generated_layout(input);
  const Plan plan{first, later, Shape(layout_of(first, generated)),
                  Shape(layout_of(later, generated)), input};

  RecordReader a(plan.file);
  RecordReader b(plan.file);
  PieceSource pieces(plan.file, 1 + size % 7);
  RecordReader c(pieces, 1 + size % 97);
  int cut_checks = 0;  // each costs a replay of the records before
  bool end_reported = false;
  // Every read consumes at least one byte until the end is reported.
  for (std::size_t record = 0; record <= plan.file.size() + 1; ++record) {
    const Shape& shape = plan.shape(record);
    const Cells fill_a = shape.filled('\xA5');
    const Cells fill_b = shape.filled('\x5A');
    Cells in_a = fill_a;
    Cells in_b = fill_b;
    const ReadOutcome outcome = read_record(a, plan.mode(record), shape.layout, in_a);
    FUZZ_REQUIRE(same(outcome, read_record(b, plan.mode(record), shape.layout, in_b)));
    Cells in_c = fill_a;
    FUZZ_REQUIRE(same(outcome, read_record(c, plan.mode(record), shape.layout, in_c)));
    FUZZ_REQUIRE(in_c == in_a);

    // A set destination holds the same bytes in both runs, an untouched one
    // differs in every byte: the set ones must be whole fields before all
    // the untouched ones.
    const auto split = static_cast<std::size_t>(
        std::mismatch(in_a.begin(), in_a.end(), in_b.begin()).first - in_a.begin());
    const auto boundary = std::find(shape.starts.begin(), shape.starts.end(), split);
    FUZZ_REQUIRE(boundary != shape.starts.end());
    FUZZ_REQUIRE(std::string_view(in_a).substr(split) == std::string_view(fill_a).substr(split));
    FUZZ_REQUIRE(std::string_view(in_b).substr(split) == std::string_view(fill_b).substr(split));
    const auto set_count = static_cast<std::size_t>(boundary - shape.starts.begin());

    if (end_reported) {
      FUZZ_REQUIRE(outcome.code > 0 && set_count == 0);
      break;
    }
    if (outcome.code == torva::fields::kReadEndOfFile) {
      FUZZ_REQUIRE(set_count == 0);
      end_reported = true;
      continue;
    }
    if (outcome.ok()) {
      FUZZ_REQUIRE(set_count == shape.fields());
      continue;
    }
    FUZZ_REQUIRE(set_count < shape.fields());
    const Kind bad_kind = cut_layout(shape.layout, set_count, true).back().kind;
    switch (outcome.code) {
      case torva::fields::kReadBadInteger:
      case torva::fields::kReadIntegerOverflow:
        FUZZ_REQUIRE(bad_kind == Kind::kInteger);
        break;
      case torva::fields::kReadBadReal:
        FUZZ_REQUIRE(bad_kind == Kind::kReal);
        break;
      default:
        FUZZ_REQUIRE(false);
    }
    if (cut_checks++ < 4) {
      check_cut_layouts(plan, record, set_count,
                        std::string_view(in_a).substr(0, shape.starts[set_count]), outcome);
    }
  }
  FUZZ_REQUIRE(end_reported);
  return 0;
}
