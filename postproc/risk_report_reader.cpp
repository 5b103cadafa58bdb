/*
 * Reads one risk report through a byte source that can also digest the bytes for a reading ahead
 * and honour its cancellation. A caller first calls open, then scan_header, then read_rows, each
 * only after the previous step returned kOk. Open resets the shared tables and builds a record
 * reader over the byte source. The header scan sets the chemical and year counts in the tables,
 * and the row reading fills the cells and the average sum from them. After every record read, a
 * failed file read is checked first, so it ends the run whatever the record reader made of the
 * missing bytes.
 */
#include "postproc/risk_report_reader.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "fields/string_to_integer.h"

namespace torva::postproc {

using fields::DataGroup;
using fields::ReadOutcome;

namespace {

using Kind = ReaderStep::Kind;

// Columns first..last (1-based) of a header line.
std::string_view columns(const std::array<char, 50>& line, int first, int last) {
  // Columns are 1-based and inclusive, so columns(line, 3, 17) starts at index 2 and spans 15
  // characters; last must not exceed 50.
  return std::string_view(line.data() + first - 1, static_cast<std::size_t>(last - first + 1));
}

// Indexed by chemical count minus one: the marker that opens the data rows for one, two or three
// chemicals.
constexpr std::array<std::string_view, 3> kDataMarkers = {"Field 29:", "Field 57:", "Field 85:"};

}  // namespace

ReaderStep RiskReportReader::stop(std::string_view place, const ReadOutcome& outcome) const {
  return {Kind::kStop, "kaldo: stopped reading " + name_ + ": " + std::string(place) + ": " +
                           std::string(outcome.text)};
}

std::size_t RiskReportReader::FileBytes::read(std::span<char> buffer) {
  // Once a read has failed, the source stays ended.
  if (error_ != 0) return 0;
  if (ahead_ != nullptr && ahead_->cancelled != nullptr &&
      ahead_->cancelled->load(std::memory_order_relaxed)) {
    // A cancelled reading ahead counts as a failed read, so file_failed reports it.
    error_ = ECANCELED;
    return 0;
  }
  const std::size_t got = file_->read(buffer);
  // A zero-byte read is either the end of the file or a failure; the file's error tells which.
  if (got == 0) error_ = file_->error();
  if (ahead_ != nullptr) {
    ahead_->taken.add(buffer.first(got));
    // Set only on a clean end of the file, and cleared again by any later read that returns bytes.
    ahead_->end = got == 0 && error_ == 0;
  }
  return got;
}

std::optional<ReaderStep> RiskReportReader::read_failure() const {
  if (bytes_.error() == 0) return std::nullopt;
  return ReaderStep{Kind::kEndOfRun, "kaldo: cannot read risk report " + name_ + ": " +
                                         std::strerror(bytes_.error())};
}

ReaderStep RiskReportReader::open(kit::InputFile& file, ReadingAhead* ahead) {
  // Reset before the open check, so a failed open still leaves a count of 1 for the plan.
  tables_.chemical_count = 1;
  if (!file.is_open()) {
    // An unopened file with no recorded error is reported as ENOENT.
    open_error_ = file.error() != 0 ? file.error() : ENOENT;
    return {Kind::kEndOfRun,
            "kaldo: cannot open risk report " + name_ + ": " + std::strerror(open_error_)};
  }
  bytes_.attach(file, ahead);
  records_.emplace(bytes_);
  tables_.year_count = 0;
  tables_.average_sum = 0.0f;
  tables_.cells = {};
  return {};
}

ReaderStep RiskReportReader::scan_header() {
  std::array<char, 50> line;
  for (;;) {
    const ReadOutcome header = records_->read_text(line);
    if (auto failure = read_failure()) return *failure;
    if (!header.ok()) {
      return {Kind::kEndOfRun, "kaldo: risk report " + name_ + " ends before its data marker"};
    }
    if (columns(line, 3, 17) == "Event Durations") {
      const ReadOutcome r = records_->read_count_line(tables_.chemical_count);
      if (auto failure = read_failure()) return *failure;
      if (!r.ok()) return stop("count line after \"Event Durations\"", r);
    } else if (columns(line, 6, 34) == "Meteorological data coverage:") {
      std::int32_t first = 0;
      std::int32_t last = 0;
      fields::IStringToInteger(columns(line, 36, 39), first);
      fields::IStringToInteger(columns(line, 44, 47), last);
      // For example, a coverage of 1961 to 1990 gives 30 years.
      tables_.year_count = last - first + 1;
    } else {
      const std::int32_t count = tables_.chemical_count;
      // Only the marker of the current count matches, so the count line must come before it; a
      // count outside 1 to 3 never matches and scanning goes on to the end of the file.
      if (count >= 1 && count <= kMaxChemicals &&
          columns(line, 3, 11) == kDataMarkers[static_cast<std::size_t>(count - 1)]) {
        const ReadOutcome r = records_->read_text(line);
        if (auto failure = read_failure()) return *failure;
        if (!r.ok()) return stop("line after the data marker", r);
        break;
      }
    }
  }
  // Checked after the scan so that no row is read into tables sized for kMaxYears rows.
  if (tables_.year_count > kMaxYears) {
    return {Kind::kSkip, "kaldo: risk report " + name_ + " covers " +
                             std::to_string(tables_.year_count) + " years, more than " +
                             std::to_string(kMaxYears) + "; skipped"};
  }
  return {};
}

ReaderStep RiskReportReader::read_rows(bool& row_failed) {
  const int chemicals = tables_.chemical_count;
  std::array<DataGroup, kColumns * kMaxChemicals> groups;
  // The groups are laid out chemical by chemical; two chemicals use the first 28 of 42.
  const std::span<DataGroup> row_groups(groups.data(),
                                        static_cast<std::size_t>(kColumns * chemicals));
  for (int r = 0; r < tables_.year_count; ++r) {
    float label = 0.0f;
    const ReadOutcome outcome = records_->read_data_row(label, row_groups);
    if (auto failure = read_failure()) return *failure;
    // A positive code is a row that cannot be read and a negative code is the end of the file; for
    // one chemical, only the end of the file lets reading go on.
    if (outcome.code > 0 || (outcome.code < 0 && chemicals > 1)) {
      if (chemicals > 1) return stop("data row " + std::to_string(r + 1), outcome);
      row_failed = true;
      return {Kind::kEndOfRun, {}};
    }
    if (outcome.ok()) {
      for (int c = 0; c < chemicals; ++c) {
        for (int col = 0; col < kColumns; ++col) {
          // Group c * 14 + col, so chemical 1's kYearlyWater (12) is group 26.
          tables_.cell(c, col, r) = groups[static_cast<std::size_t>(c * kColumns + col)];
        }
      }
    } else {
      row_failed = true;  // end of the file: the row keeps its cleared cells
    }
    // Always chemical 0's yearly water; a row at the end of the file adds its cleared cell.
    tables_.average_sum += tables_.cell(0, kYearlyWater, r).value;
  }
  return {};
}

}  // namespace torva::postproc
