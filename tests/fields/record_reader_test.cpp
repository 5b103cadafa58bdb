#include "fields/record_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/fields/float_bits.h"
#include "tests/fields/piece_source.h"

namespace torva::fields {
namespace {

using Kind = Descriptor::Kind;
using test::PieceSource;

std::string text_of(const std::array<char, 50>& line) { return std::string(line.data(), 50); }

std::string padded(std::string text) {
  text.resize(50, ' ');
  return text;
}

// One group of a data row: E10.2,3X,I2,1X,I2,1X,I2.
std::string group(std::string_view value, std::string_view year, std::string_view month,
                  std::string_view day) {
  std::string g(10 - value.size(), ' ');
  g += value;
  g += "   ";
  g += year;
  g += ' ';
  g += month;
  g += ' ';
  g += day;
  return g;
}

const DataGroup kStale{-9.0f, -1, -1, -1};

void expect_group(const DataGroup& g, float value, std::int32_t year, std::int32_t month,
                  std::int32_t day, int index) {
  EXPECT_EQ(g.value, value) << "group " << index;
  EXPECT_EQ(g.year, year) << "group " << index;
  EXPECT_EQ(g.month, month) << "group " << index;
  EXPECT_EQ(g.day, day) << "group " << index;
}

// Every line end reads the same, and a line end met inside a field ends the
// line there.
TEST(RecordReader, LineEnds) {
  for (const char* end : {"\n", "\r", "\r\n"}) {
    const std::string file = std::string("first") + end + end + "third" + end;
    RecordReader reader(file);
    std::array<char, 50> line;
    ASSERT_EQ(reader.read_text(line).code, 0);
    EXPECT_EQ(text_of(line), padded("first"));
    ASSERT_EQ(reader.read_text(line).code, 0);
    EXPECT_EQ(text_of(line), padded(""));
    ASSERT_EQ(reader.read_text(line).code, 0);
    EXPECT_EQ(text_of(line), padded("third"));
    EXPECT_EQ(reader.read_text(line).code, kReadEndOfFile);
  }
}

// After the last field only LF ends the line; a field that met a CR has
// already ended it.
TEST(RecordReader, RestOfLineEndsAtLf) {
  const std::string file = "abc\rdef\nghi\n";
  const Descriptor a2[] = {{Kind::kText, 2}};
  std::array<char, 2> two;
  const Destination to_two[] = {std::span<char>(two)};
  RecordReader reader(file);
  ASSERT_EQ(reader.read(a2, to_two).code, 0);
  EXPECT_EQ(std::string(two.data(), 2), "ab");
  std::array<char, 50> line;
  ASSERT_EQ(reader.read_text(line).code, 0);
  EXPECT_EQ(text_of(line), padded("ghi"));

  RecordReader whole(file);
  ASSERT_EQ(whole.read_text(line).code, 0);
  EXPECT_EQ(text_of(line), padded("abc"));
  ASSERT_EQ(whole.read_text(line).code, 0);
  EXPECT_EQ(text_of(line), padded("def"));
}

TEST(RecordReader, TextFieldKeepsCommasAndTabsAndCutsLongLines) {
  const std::string long_line = "a,b\tc" + std::string(60, 'x');
  const std::string file = long_line + "\nnext\n";
  RecordReader reader(file);
  std::array<char, 50> line;
  ASSERT_EQ(reader.read_text(line).code, 0);
  EXPECT_EQ(text_of(line), long_line.substr(0, 50));
  ASSERT_EQ(reader.read_text(line).code, 0);
  EXPECT_EQ(text_of(line), padded("next"));
}

TEST(RecordReader, CountLine) {
  // The skip ignores commas and whatever stands in columns 1-23; the rest
  // of the line after column 31 is ignored.
  const std::string file =
      "Chemicals, one to three       2 more text\n"
      "short\n"
      "                          7\n";
  RecordReader reader(file);
  std::int32_t count = -1;
  ASSERT_EQ(reader.read_count_line(count).code, 0);
  EXPECT_EQ(count, 2);
  // The skip stops at the line end, so the count field is empty.
  ASSERT_EQ(reader.read_count_line(count).code, 0);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(reader.read_count_line(count).code, 0);
  EXPECT_EQ(count, 7);
}

TEST(RecordReader, DataRowOfFourteenGroups) {
  std::string row = "  1961";
  for (int g = 1; g <= 14; ++g) row += group(std::to_string(g) + ".5E-01", "61", "12", "31");
  const std::string file = row + "\r\n";
  RecordReader reader(file);
  float label = -1.0f;
  std::array<DataGroup, 14> groups;
  groups.fill(kStale);
  ASSERT_EQ(reader.read_data_row(label, groups).code, 0);
  EXPECT_EQ(label, 1961.0f);
  for (int g = 0; g < 14; ++g) {
    expect_group(groups[g], static_cast<float>(g + 1.5) / 10.0f, 61, 12, 31, g + 1);
  }
  EXPECT_EQ(reader.read_data_row(label, groups).code, kReadEndOfFile);
}

// Missing groups read as zeros, without a failure; a blank line is a row of
// zeros.
TEST(RecordReader, ShortAndEmptyDataRows) {
  const std::string file = "     1" + group("2.50E+00", "61", " 7", " 4") + "\n\n";
  RecordReader reader(file);
  float label = -1.0f;
  std::array<DataGroup, 28> groups;
  groups.fill(kStale);
  ASSERT_EQ(reader.read_data_row(label, groups).code, 0);
  EXPECT_EQ(label, 1.0f);
  expect_group(groups[0], 2.5f, 61, 7, 4, 1);
  for (int g = 1; g < 28; ++g) expect_group(groups[g], 0.0f, 0, 0, 0, g + 1);

  groups.fill(kStale);
  ASSERT_EQ(reader.read_data_row(label, groups).code, 0);
  EXPECT_EQ(label, 0.0f);
  for (int g = 0; g < 28; ++g) expect_group(groups[g], 0.0f, 0, 0, 0, g + 1);
}

// A comma ends a number field early and every later field starts right
// after it.
TEST(RecordReader, CommaShiftsLaterFields) {
  const std::string file =
      "  1961"
      "      12,5" +
      std::string("  ") + "61 02 03" + "1.5,   07 03 21" + group("3.00E+00", "09", "10", "11") +
      "\n";
  RecordReader reader(file);
  float label = 0.0f;
  std::array<DataGroup, 3> groups;
  ASSERT_EQ(reader.read_data_row(label, groups).code, 0);
  expect_group(groups[0], 0.12f, 61, 2, 3, 1);
  expect_group(groups[1], 1.5f, 7, 3, 21, 2);
  expect_group(groups[2], 3.0f, 9, 10, 11, 3);
}

// An exponent without digits is bad even when the field ended at a comma.
TEST(RecordReader, CommaAfterExponentLetter) {
  const std::string file = "1.5E,03\n";
  RecordReader reader(file);
  float value = 0.0f;
  const Descriptor layout[] = {{Kind::kReal, 10, 2}};
  const Destination destinations[] = {&value};
  EXPECT_EQ(reader.read(layout, destinations).code, kReadBadReal);
}

// A bad value stops the read: the fields before it hold their new values,
// it and all later fields their old ones, and the next read starts on the
// next line.
TEST(RecordReader, BadValueInTenthGroup) {
  struct Case {
    const char* value;  // the tenth group's value and month fields
    const char* month;
    int code;
  };
  for (const auto& [value, month, code] :
       {Case{"1.5X", "05", kReadBadReal}, Case{"5.0", "1.", kReadBadInteger}}) {
    std::string row = "  1961";
    for (int g = 1; g <= 9; ++g) row += group(std::to_string(g) + ".0", "60", "01", "02");
    row += group(value, "70", month, "06");
    for (int g = 11; g <= 14; ++g) row += group("8.0", "80", "08", "08");
    const std::string file = row + "\n  1962" + group("4.0", "62", "04", "04") + "\n";

    RecordReader reader(file);
    float label = -1.0f;
    std::array<DataGroup, 14> groups;
    groups.fill(kStale);
    const ReadOutcome outcome = reader.read_data_row(label, groups);
    EXPECT_EQ(outcome.code, code);
    EXPECT_EQ(label, 1961.0f);
    for (int g = 0; g < 9; ++g) expect_group(groups[g], g + 1.0f, 60, 1, 2, g + 1);
    if (code == kReadBadReal) {
      expect_group(groups[9], kStale.value, kStale.year, kStale.month, kStale.day, 10);
    } else {
      expect_group(groups[9], 5.0f, 70, kStale.month, kStale.day, 10);
    }
    for (int g = 10; g < 14; ++g) {
      expect_group(groups[g], kStale.value, kStale.year, kStale.month, kStale.day, g + 1);
    }

    ASSERT_EQ(reader.read_data_row(label, groups).code, 0);
    EXPECT_EQ(label, 1962.0f);
    expect_group(groups[0], 4.0f, 62, 4, 4, 1);
  }
}

// A bad row label leaves every destination as it was.
TEST(RecordReader, BadRowLabel) {
  const std::string file = "  19X1" + group("1.0", "61", "01", "01") + "\n";
  RecordReader reader(file);
  float label = -1.0f;
  std::array<DataGroup, 1> groups{kStale};
  EXPECT_EQ(reader.read_data_row(label, groups).code, kReadBadReal);
  EXPECT_EQ(label, -1.0f);
  expect_group(groups[0], kStale.value, kStale.year, kStale.month, kStale.day, 1);
}

// The last line needs no line end, even when the file ends inside a field;
// the read after it reports the end of the file, and every read after that
// fails.
TEST(RecordReader, EndOfFile) {
  const std::string file = "  1961      1.25   6";
  RecordReader reader(file);
  float label = 0.0f;
  std::array<DataGroup, 2> groups;
  groups.fill(kStale);
  ASSERT_EQ(reader.read_data_row(label, groups).code, 0);
  EXPECT_EQ(label, 1961.0f);
  expect_group(groups[0], 1.25f, 6, 0, 0, 1);
  expect_group(groups[1], 0.0f, 0, 0, 0, 2);

  groups.fill(kStale);
  const ReadOutcome end = reader.read_data_row(label, groups);
  EXPECT_EQ(end.code, kReadEndOfFile);
  EXPECT_EQ(end.text, "End of file");
  expect_group(groups[0], kStale.value, kStale.year, kStale.month, kStale.day, 1);

  std::array<char, 50> line;
  for (int i = 0; i < 2; ++i) {
    const ReadOutcome after = reader.read_text(line);
    EXPECT_EQ(after.code, kReadAfterEnd);
    EXPECT_GT(after.code, 0);
    EXPECT_FALSE(after.text.empty());
  }
}

TEST(RecordReader, EmptyFile) {
  RecordReader reader("");
  std::int32_t count = 5;
  EXPECT_EQ(reader.read_count_line(count).code, kReadEndOfFile);
  EXPECT_EQ(count, 5);
  EXPECT_GT(reader.read_count_line(count).code, 0);
}

TEST(RecordReader, OutcomeCodesAreDistinct) {
  const std::set<int> codes = {kReadDone,    kReadEndOfFile, kReadBadInteger, kReadIntegerOverflow,
                               kReadBadReal, kReadAfterEnd};
  EXPECT_EQ(codes.size(), 6u);
}

// A general layout: X, A, I and F fields in one record.
TEST(RecordReader, GeneralLayout) {
  const std::string file = "## name, 42    3.25tail\n";
  const Descriptor layout[] = {
      {Kind::kSkip, 3}, {Kind::kText, 5}, {Kind::kInteger, 4}, {Kind::kReal, 7, 2}};
  std::array<char, 5> name;
  std::int32_t number = 0;
  float real = 0.0f;
  const Destination destinations[] = {std::span<char>(name), &number, &real};
  RecordReader reader(file);
  ASSERT_EQ(reader.read(layout, destinations).code, 0);
  EXPECT_EQ(std::string(name.data(), 5), "name,");
  EXPECT_EQ(number, 42);
  EXPECT_EQ(real, 3.25f);
}

// Data rows take a fast path when the row is plain (full width, no line end
// inside it, no comma in a number field); it must give every row exactly
// what the general layout F6.0,n(E10.2,3X,I2,1X,I2,1X,I2) gives: outcome,
// destinations set or left alone, and where the next read starts. Rows are
// drawn plain and then now and then broken: a comma, CR, LF or bad character
// put in or put in place of another, a cut, a missing last line end.
TEST(RecordReader, DataRowsReadAsTheGeneralLayout) {
  std::mt19937 random(20240613);
  auto pick = [&](std::string_view from) { return from[random() % from.size()]; };
  auto two = [&] {
    const std::string digits = "0123456789";
    if (random() % 10 == 0) return std::string{pick(" -+A"), pick(digits)};
    return std::string{pick(digits), pick(digits)};
  };
  auto value = [&] {
    std::string v;
    switch (random() % 4) {
      case 0:
        v = std::string(random() % 2 ? "-" : "") + "0." + two() + "E" + pick("+-") + two();
        break;
      case 1:
        v = std::to_string(random() % 100000);
        break;
      case 2:
        v = std::to_string(random() % 1000) + "." + std::to_string(random() % 100) + "d" +
            std::to_string(random() % 40);
        break;
      default:
        v = "";
    }
    return std::string(10 - std::min<std::size_t>(10, v.size()), ' ') + v.substr(0, 10);
  };
  for (int file_number = 0; file_number < 3000; ++file_number) {
    const std::size_t groups = random() % 3 == 0 ? 42 : 1 + random() % 4;
    std::string file;
    for (int row = 0; row < 4; ++row) {
      std::string line = "  " + std::to_string(1961 + row);
      for (std::size_t g = 0; g < groups; ++g) {
        line += value() + "   " + two() + pick("/ ,") + two() + "/" + two();
      }
      for (int breaks = random() % 3 == 0 ? 1 + random() % 2 : 0; breaks > 0; --breaks) {
        const std::size_t at = random() % (line.size() + 1);
        const char c = pick(",\r\nXE. -");
        switch (random() % 4) {
          case 0:
            line.resize(at);
            break;
          case 1:
            line.insert(at, 1, c);
            break;
          default:
            if (at < line.size()) line[at] = c;  // the fields after it stay in place
        }
      }
      file += line + (random() % 4 == 0 ? "\r\n" : "\n");
      if (random() % 8 == 0) file += std::string(random() % 30, ' ') + "\n";
    }
    if (random() % 4 == 0) file.pop_back();

    std::vector<Descriptor> layout = {kDataRowLabel};
    for (std::size_t g = 0; g < groups; ++g) {
      layout.insert(layout.end(), kDataRowGroup.begin(), kDataRowGroup.end());
    }
    RecordReader fast(file);
    RecordReader general(file);
    for (int read = 0; read < 8; ++read) {
      float fast_label = -7.0f;
      float general_label = -7.0f;
      std::vector<DataGroup> fast_groups(groups, kStale);
      std::vector<DataGroup> general_groups(groups, kStale);
      std::vector<Destination> destinations = {&general_label};
      for (DataGroup& g : general_groups) {
        destinations.insert(destinations.end(), {&g.value, &g.year, &g.month, &g.day});
      }
      const ReadOutcome f = fast.read_data_row(fast_label, fast_groups);
      const ReadOutcome r = general.read(layout, destinations);
      SCOPED_TRACE("file \"" + file + "\", read " + std::to_string(read));
      ASSERT_EQ(f.code, r.code);
      ASSERT_EQ(bits_of(fast_label), bits_of(general_label));
      for (std::size_t g = 0; g < groups; ++g) {
        ASSERT_EQ(bits_of(fast_groups[g].value), bits_of(general_groups[g].value)) << "group " << g;
        ASSERT_EQ(fast_groups[g].year, general_groups[g].year) << "group " << g;
        ASSERT_EQ(fast_groups[g].month, general_groups[g].month) << "group " << g;
        ASSERT_EQ(fast_groups[g].day, general_groups[g].day) << "group " << g;
      }
    }
  }
}

// From a source, through a buffer smaller than a record or a line, in
// pieces of any size, every read gives what it gives from the file held
// whole: line ends of each kind (a CR LF split between pieces), long lines,
// the end of the file and the reads after it.
TEST(RecordReader, ReadsFromASourceAsFromMemory) {
  std::mt19937 random(20241212);
  auto pick = [&](std::string_view from) { return from[random() % from.size()]; };
  for (int file_number = 0; file_number < 2000; ++file_number) {
    std::string file;
    for (int line = random() % 6; line > 0; --line) {
      for (std::size_t n = random() % 3 == 0 ? random() % 1200 : random() % 60; n > 0; --n) {
        file += pick("0123456789   .,E-+\rx");
      }
      file += random() % 3 == 0 ? "\r\n" : random() % 2 == 0 ? "\n" : "\r";
    }
    if (random() % 3 == 0 && !file.empty()) file.pop_back();
    const std::size_t buffer = 1 + random() % 100;
    PieceSource source(file, 1 + random() % 9);
    RecordReader pieces(source, buffer);
    RecordReader whole(file);
    for (int read = 0; read < 9; ++read) {
      SCOPED_TRACE("file \"" + file + "\", buffer " + std::to_string(buffer) + ", read " +
                   std::to_string(read));
      switch (random() % 3) {
        case 0: {
          std::array<char, 50> a;
          std::array<char, 50> b;
          const int code = whole.read_text(a).code;
          ASSERT_EQ(pieces.read_text(b).code, code);
          if (code == 0) {
            ASSERT_EQ(text_of(a), text_of(b));
          }
          break;
        }
        case 1: {
          std::int32_t a = -5;
          std::int32_t b = -5;
          ASSERT_EQ(pieces.read_count_line(b).code, whole.read_count_line(a).code);
          ASSERT_EQ(a, b);
          break;
        }
        default: {
          float label_a = -7.0f;
          float label_b = -7.0f;
          std::array<DataGroup, 42> a;
          std::array<DataGroup, 42> b;
          a.fill(kStale);
          b.fill(kStale);
          const std::size_t groups = random() % 2 == 0 ? 42 : 1 + random() % 3;
          ASSERT_EQ(pieces.read_data_row(label_b, std::span(b).first(groups)).code,
                    whole.read_data_row(label_a, std::span(a).first(groups)).code);
          ASSERT_EQ(bits_of(label_a), bits_of(label_b));
          for (std::size_t g = 0; g < groups; ++g) {
            ASSERT_EQ(bits_of(a[g].value), bits_of(b[g].value)) << "group " << g;
            ASSERT_EQ(a[g].year, b[g].year) << "group " << g;
            ASSERT_EQ(a[g].month, b[g].month) << "group " << g;
            ASSERT_EQ(a[g].day, b[g].day) << "group " << g;
          }
        }
      }
    }
  }
}

TEST(RecordReader, DestinationsMustMatchTheLayout) {
  RecordReader reader("1\n");
  std::int32_t number = 0;
  float real = 0.0f;
  std::array<char, 4> text;
  const Descriptor i2[] = {{Kind::kInteger, 2}};
  const Descriptor a5[] = {{Kind::kText, 5}};
  const Destination to_real[] = {&real};
  const Destination to_text[] = {std::span<char>(text)};
  const Destination two[] = {&number, &real};
  EXPECT_THROW(reader.read(i2, to_real), std::invalid_argument);
  EXPECT_THROW(reader.read(a5, to_text), std::invalid_argument);
  EXPECT_THROW(reader.read(i2, two), std::invalid_argument);
  EXPECT_THROW(reader.read(i2, {}), std::invalid_argument);
}

}  // namespace
}  // namespace torva::fields
