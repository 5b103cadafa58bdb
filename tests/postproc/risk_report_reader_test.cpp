/*
 * Tests RiskReportReader on risk report texts built by the risk_report_text.h helpers. Each test
 * writes the text to "a.rzk" in a fresh temporary current folder and opens it with kit::InputFile
 * in its fopen-like mode. It then calls the reader's open, scan_header and read_rows in that
 * order, each only while the step before returned kOk. The tests compare the last step's kind and
 * message, the counts and cells left in RiskTables, and the row_failed flag that read_rows sets.
 */
#include "postproc/risk_report_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "kit/input_file.h"
#include "tests/kit/test_folder.h"
#include "tests/postproc/risk_report_text.h"

namespace torva::postproc {
namespace {

using kit::test::TemporaryCurrentFolder;
using kit::test::write_file;
using test::count_marker;
using test::coverage;
using test::data_marker;
using test::numbered_row;
// `constexpr auto` makes rows a pointer to numbered_rows, so rows(from, to, groups) reads as the
// helper does.
constexpr auto rows = test::numbered_rows;
using Kind = ReaderStep::Kind;

// Reads "a.rzk" to the end (open, header, rows) and reports how it ended.
struct Read {
  // Stays kOk only if every step that ran returned kOk.
  Kind kind = Kind::kOk;
  std::string message;
  bool row_failed = false;
  // The reader is built on *tables, so the tables sit behind a pointer whose target does not move
  // when a Read is returned by value.
  std::unique_ptr<RiskTables> tables = std::make_unique<RiskTables>();
  // Set only once both open and scan_header returned kOk, which is when read_rows gets called.
  bool reached_rows = false;
};

Read read(const std::string& text) {
  write_file("a.rzk", text);
  Read result;
  // Each caller has already written "a.rzk" through write_file, so opening it here does not rely
  // on creating it.
  kit::InputFile file = kit::InputFile::open("a.rzk", kit::InputFile::Open::kLikeFopen);
  RiskReportReader reader("a.rzk", *result.tables);
  ReaderStep step = reader.open(file);
  // A failed open leaves no header to scan, so the first kind other than kOk ends the chain and is
  // the one reported.
  if (step.kind == Kind::kOk) step = reader.scan_header();
  if (step.kind == Kind::kOk) {
    result.reached_rows = true;
    // read_rows reports a failed row through this flag and not through its kind; the Failures
    // cases show the two can differ.
    step = reader.read_rows(result.row_failed);
  }
  // The kind and message come from the last step that ran, whichever that was.
  result.kind = step.kind;
  result.message = step.message;
  return result;
}

// Which lines count as markers, in which order they may come, and what
// each leaves in the counts.
TEST(RiskReportReader, MarkerScan) {
  struct Case {
    const char* what;
    std::string text;
    Kind kind;
    std::int32_t chemicals, years;
  };
  // Worked counts: "19x1" to "   2" reads as 0 to 2, so 2 - 0 + 1 = 3 years; 1970 to 1961 gives
  // 1961 - 1970 + 1 = -8; blank years give 0 - 0 + 1 = 1. When markers repeat, the last count and
  // the last coverage line seen before the data marker win. The data marker must sit at column 3
  // in its exact letter case and must match the count: "Field 29:" serves 1, "Field 57:" 2 and
  // "Field 85:" 3. Count 0 or 4 matches no marker, so the run ends.
  const Case cases[] = {
      {"count, coverage, marker",
       count_marker(2) + coverage("1961", "1963") + data_marker(2) + rows(1, 3, 28), Kind::kOk, 2,
       3},
      {"one chemical without a count marker",
       coverage("1961", "1962") + data_marker(1) + rows(1, 2, 14), Kind::kOk, 1, 2},
      {"markers in another order, repeated",
       coverage("1950", "1990") + count_marker(3) + count_marker(1) + coverage("  61", "  62") +
           data_marker(1) + rows(1, 2, 14),
       Kind::kOk, 1, 2},
      {"Field 29 ignored while the count is 2",
       count_marker(2) + coverage("1961", "1961") + data_marker(1) + data_marker(2) +
           rows(1, 1, 28),
       Kind::kOk, 2, 1},
      {"coverage after the data marker is not read", data_marker(1) + coverage("1961", "1970"),
       Kind::kOk, 1, 0},
      {"blank coverage years: count 1", coverage("    ", "    ") + data_marker(1) + rows(1, 1, 14),
       Kind::kOk, 1, 1},
      {"unreadable year counts as 0", coverage("19x1", "   2") + data_marker(1) + rows(1, 3, 14),
       Kind::kOk, 1, 3},
      {"first year after last + 1: no rows", coverage("1970", "1961") + data_marker(1), Kind::kOk,
       1, -8},
      {"marker shifted by one column", coverage("1961", "1961") + "   Field 29: x\nskip\n",
       Kind::kEndOfRun, 1, 1},
      {"marker in other letter case", coverage("1961", "1961") + "  FIELD 29: x\nskip\n",
       Kind::kEndOfRun, 1, 1},
      {"count line blank: count 0, no marker matches",
       "  Event Durations\n\n" + coverage("1961", "1961") + data_marker(1), Kind::kEndOfRun, 0, 1},
      {"count 4: no marker matches", count_marker(4) + data_marker(3), Kind::kEndOfRun, 4, 0},
      {"CR LF line ends",
       "  Event Durations\r\n" + std::string(23, ' ') + "       2\r\n" +
           "     Meteorological data coverage: 2001 to 2001\r\n" + "  Field 57:\r\nskipped\r\n" +
           numbered_row(1, 28),
       Kind::kOk, 2, 1},
  };
  // A fresh folder per case keeps one case's "a.rzk" from reaching the next.
  for (const Case& c : cases) {
    TemporaryCurrentFolder folder;
    const Read r = read(c.text);
    EXPECT_EQ(r.kind, c.kind) << c.what << ": " << r.message;
    EXPECT_EQ(r.tables->chemical_count, c.chemicals) << c.what;
    EXPECT_EQ(r.tables->year_count, c.years) << c.what;
    // A header problem never counts as a failed row; only read_rows sets this flag.
    EXPECT_FALSE(r.row_failed) << c.what;
  }
}

TEST(RiskReportReader, StoresEachGroupInItsColumn) {
  TemporaryCurrentFolder folder;
  // 42 groups make 3 chemicals of 14 groups each. Reading stops after year_count rows (2 here), so
  // the trailing line is never parsed.
  const Read r = read(count_marker(3) + coverage("1961", "1962") + data_marker(3) + rows(1, 2, 42) +
                      "trailing lines are not read\n");
  ASSERT_EQ(r.kind, Kind::kOk) << r.message;
  const RiskTables& t = *r.tables;
  // Chemical 3, column 14 (group 42), row 2: "  42.02E-3", year 62, month 6, day 2.
  const fields::DataGroup& g = t.cell(2, kYearlyBenthic, 1);
  // Worked value: group index g = 41 holds "  42.02E-3", dated year 60 + 2 and day 2; its month is
  // 41 % 12 + 1 = 6.
  EXPECT_EQ(g.value, 42.02e-3f);
  EXPECT_EQ(g.year, 62);
  EXPECT_EQ(g.month, 6);
  EXPECT_EQ(g.day, 2);
  // Chemical 2 (index 1) owns groups 15 to 28, and kPeakWater is its first column, so row 1 there
  // holds 15.01E-3.
  EXPECT_EQ(t.cell(1, kPeakWater, 0).value, 15.01e-3f);  // group 15
  // The sum: chemical 1's yearly-average water values (group 13), added in single.
  EXPECT_EQ(t.average_sum, 13.01e-3f + 13.02e-3f);
}

// The failure table: what ends the run, what stops the program, what is
// only remembered for the error box.
TEST(RiskReportReader, Failures) {
  // With no count marker the reader takes one chemical, so head1 needs "Field 29:" while head2
  // needs "Field 57:" after a count of 2.
  const std::string head1 = coverage("1961", "1963") + data_marker(1);
  const std::string head2 = count_marker(2) + coverage("1961", "1963") + data_marker(2);
  struct Case {
    const char* what;
    std::string text;
    Kind kind;
    bool row_failed;
    bool reached_rows;
    const char* message;
  };
  // Worked year limit: 1901 to 1961 gives 1961 - 1901 + 1 = 61 years, one over 60, so the report
  // is skipped. With one chemical, a bad row is recorded in row_failed with no message. A bad row
  // followed by more rows, or two rows missing, ends the run; a missing last row still returns
  // kOk. With two chemicals the same faults return kStop, give a message and leave row_failed
  // false.
  const Case cases[] = {
      {"ends before its data marker", coverage("1961", "1963"), Kind::kEndOfRun, false, false,
       "kaldo: risk report a.rzk ends before its data marker"},
      {"empty file", "", Kind::kEndOfRun, false, false,
       "kaldo: risk report a.rzk ends before its data marker"},
      {"count marker as the last line", "  Event Durations\n", Kind::kStop, false, false,
       "kaldo: stopped reading a.rzk: count line after \"Event Durations\": End of file"},
      {"count line unreadable", "  Event Durations\n" + std::string(23, ' ') + "  two\n",
       Kind::kStop, false, false,
       "kaldo: stopped reading a.rzk: count line after \"Event Durations\": Bad value during "
       "integer read"},
      {"no line after the data marker", coverage("1961", "1963") + "  Field 29:\n", Kind::kStop,
       false, false, "kaldo: stopped reading a.rzk: line after the data marker: End of file"},
      {"more than 60 years", coverage("1901", "1961") + data_marker(1), Kind::kSkip, false, false,
       "kaldo: risk report a.rzk covers 61 years, more than 60; skipped"},
      {"one chemical, bad field", head1 + rows(1, 1, 14) + "     2 0.1Q\n" + rows(3, 3, 14),
       Kind::kEndOfRun, true, true, ""},
      {"one chemical, bad row label", head1 + rows(1, 1, 14) + "  x\n" + rows(3, 3, 14),
       Kind::kEndOfRun, true, true, ""},
      {"one chemical, last row missing", head1 + rows(1, 2, 14), Kind::kOk, true, true, ""},
      {"one chemical, two rows missing", head1 + rows(1, 1, 14), Kind::kEndOfRun, true, true, ""},
      {"two chemicals, last row missing", head2 + rows(1, 2, 28), Kind::kStop, false, true,
       "kaldo: stopped reading a.rzk: data row 3: End of file"},
      {"two chemicals, bad field",
       head2 + rows(1, 2, 28) + "     3" + std::string(300, ' ') + "1.5X\n", Kind::kStop, false,
       true, "kaldo: stopped reading a.rzk: data row 3: Bad value during floating point read"},
      {"short rows and a blank line read as zeros", head1 + "     1\n\n" + rows(3, 3, 14),
       Kind::kOk, false, true, ""},
  };
  // Every case checks all four results, so a case cannot pass on its kind alone.
  for (const Case& c : cases) {
    TemporaryCurrentFolder folder;
    const Read r = read(c.text);
    EXPECT_EQ(r.kind, c.kind) << c.what;
    EXPECT_EQ(r.row_failed, c.row_failed) << c.what;
    EXPECT_EQ(r.reached_rows, c.reached_rows) << c.what;
    EXPECT_EQ(r.message, c.message) << c.what;
  }
}

// Three years are covered but only rows 1 and 2 are present, so row 3 (index 2) keeps the value
// and year that open cleared.
TEST(RiskReportReader, MissingLastRowKeepsClearedCellsAndEntersTheSum) {
  TemporaryCurrentFolder folder;
  const Read r = read(coverage("1961", "1963") + data_marker(1) + rows(1, 2, 14));
  ASSERT_EQ(r.kind, Kind::kOk);
  EXPECT_EQ(r.tables->cell(0, kPeakWater, 2).value, 0.0f);
  EXPECT_EQ(r.tables->cell(0, kPeakWater, 2).year, 0);
  // The cleared row 3 still enters the sum, but adding its 0 leaves the sum of rows 1 and 2
  // unchanged.
  EXPECT_EQ(r.tables->average_sum, 13.01e-3f + 13.02e-3f);
}

// Only open is called here, so the reset seen below comes from open itself and not from reading
// the header.
TEST(RiskReportReader, OpeningClearsWhatAnEarlierReportLeft) {
  TemporaryCurrentFolder folder;
  RiskTables tables;
  // Index 59 is the last of the 60 rows a report may cover, so this checks that clearing reaches
  // the end of the table.
  tables.cell(2, kPeakWater, 59).value = 5.0f;
  tables.chemical_count = 3;
  write_file("a.rzk", coverage("1961", "1961") + data_marker(1) + rows(1, 1, 14));
  kit::InputFile file = kit::InputFile::open("a.rzk", kit::InputFile::Open::kLikeFopen);
  RiskReportReader reader("a.rzk", tables);
  ASSERT_EQ(reader.open(file).kind, Kind::kOk);
  // No count marker is read at this point, so 1 is the value open sets, not the 3 left from
  // before.
  EXPECT_EQ(tables.chemical_count, 1);
  EXPECT_EQ(tables.cell(2, kPeakWater, 59).value, 0.0f);
}

// The fopen-like mode behaves like reading with fopen here: a missing file fails to open instead
// of being created.
TEST(RiskReportReader, MissingFileIsNotCreated) {
  TemporaryCurrentFolder folder;
  RiskTables tables;
  tables.chemical_count = 2;
  kit::InputFile file = kit::InputFile::open("gone.rzk", kit::InputFile::Open::kLikeFopen);
  RiskReportReader reader("gone.rzk", tables);
  const ReaderStep step = reader.open(file);
  // A missing file ends the run instead of stopping the program, and the message carries
  // strerror(ENOENT).
  EXPECT_EQ(step.kind, Kind::kEndOfRun);
  EXPECT_EQ(step.message,
            "kaldo: cannot open risk report gone.rzk: " + std::string(std::strerror(ENOENT)));
  EXPECT_TRUE(reader.file_failed());
  // Even when open fails, the tables are reset to one chemical.
  EXPECT_EQ(tables.chemical_count, 1);
  EXPECT_FALSE(std::filesystem::exists("gone.rzk"));
}

// A long line anywhere is passed over in pieces, and the reading stops at the
// last data row read: the file's tail is left unread.
TEST(RiskReportReader, LongLinesAndWhatFollowsTheLastRow) {
  TemporaryCurrentFolder folder;
  // Three buffers plus 7 bytes make sure no single read can hold the whole line.
  const std::string long_line(3 * fields::kRecordBufferSize + 7, 'x');
  write_file("a.rzk", long_line + "\n" + coverage("1961", "1962") + long_line + "\n" +
                          data_marker(1) + numbered_row(1, 14) + "     2" + long_line + "\n" +
                          std::string(8 << 20, '\0'));
  RiskTables tables;
  kit::InputFile file = kit::InputFile::open("a.rzk", kit::InputFile::Open::kLikeFopen);
  RiskReportReader reader("a.rzk", tables);
  ASSERT_EQ(reader.open(file).kind, Kind::kOk);
  ASSERT_EQ(reader.scan_header().kind, Kind::kOk);
  bool row_failed = false;
  // Row 2 is the last covered year, yet a bad field there ends the run; a missing last row would
  // have returned kOk.
  EXPECT_EQ(reader.read_rows(row_failed).kind, Kind::kEndOfRun);  // "xxx..." is no number
  EXPECT_TRUE(row_failed);
  EXPECT_EQ(tables.year_count, 2);
  // Row 1, group 1 holds "   1.01E-3", so the long lines before it did not shift the columns.
  EXPECT_EQ(tables.cell(0, kPeakWater, 0).value, 1.01e-3f);
  // The file is read no further than a buffer beyond the row.
  std::array<char, 16> rest;
  // A read that still returns bytes proves the tail was not consumed.
  EXPECT_GT(file.read(rest), 0u);
}

// A cancelled reading ends the run as a failed read and tells so.
TEST(RiskReportReader, CancelledReadingFails) {
  TemporaryCurrentFolder folder;
  write_file("a.rzk", coverage("1961", "1962") + data_marker(1) + rows(1, 2, 14));
  RiskTables tables;
  kit::InputFile file = kit::InputFile::open("a.rzk", kit::InputFile::Open::kLikeFopen);
  RiskReportReader reader("a.rzk", tables);
  // The flag is set before reading starts, so the first read that checks it fails.
  const std::atomic<bool> cancelled{true};
  ReadingAhead ahead;
  ahead.cancelled = &cancelled;
  // open still succeeds; cancelling shows up only at the first read made through the reading-ahead
  // state.
  ASSERT_EQ(reader.open(file, &ahead).kind, Kind::kOk);
  const ReaderStep step = reader.scan_header();
  EXPECT_EQ(step.kind, Kind::kEndOfRun);
  // rfind(prefix, 0) == 0 checks only the prefix, because the rest of the message is not fixed
  // here.
  EXPECT_EQ(step.message.rfind("kaldo: cannot read risk report a.rzk: ", 0), 0u) << step.message;
  EXPECT_TRUE(reader.file_failed());
}

}  // namespace
}  // namespace torva::postproc
