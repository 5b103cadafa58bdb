// Reading one risk report: its header markers, then one data row per covered
// year into the per-file tables.
//
// A risk report is read whole into memory when it is opened (read-only: a
// missing file is never created) and parsed from there. Header lines count by
// their first 50 characters:
//   - "Event Durations" in columns 3-17: the next line holds the chemical
//     count in columns 24-31;
//   - "Meteorological data coverage:" in columns 6-34: the first and last
//     year in columns 36-39 and 44-47 give the year count;
//   - "Field 29:", "Field 57:" or "Field 85:" in columns 3-11 while the
//     chemical count is 1, 2 or 3: one more line is skipped, then the data
//     rows follow.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "fields/record_reader.h"
#include "postproc/risk_tables.h"

namespace torva::postproc {

struct ReaderStep {
  enum class Kind {
    kOk,        // go on
    kSkip,      // leave this risk report and go on with the next
    kEndOfRun,  // read no further risk report
    kStop,      // end the program at once, exit status 2
  };
  Kind kind = Kind::kOk;
  std::string message;  // the line for the standard error stream; empty for none
  bool operator==(const ReaderStep&) const = default;
};

class RiskReportReader {
 public:
  // `bytes` receives the whole file when it is opened and must outlive the
  // reader; a caller that keeps it across risk reports reuses its memory.
  RiskReportReader(std::string name, RiskTables& tables, std::string& bytes)
      : name_(std::move(name)), tables_(tables), bytes_(bytes) {}

  // Sets the chemical count to 1, reads the file and clears the tables, the
  // year count and the sum. kEndOfRun (with a message) when it cannot be read.
  ReaderStep open();

  // Scans the header lines up to the data marker and the line after it.
  // kEndOfRun (with a message) at an end of the file before the marker; kStop
  // on a count line that cannot be read or a missing line after the marker;
  // kSkip (with a message) when the year count exceeds the tables.
  ReaderStep scan_header();

  // Reads the year count's data rows, adding each row's yearly-average water
  // value of chemical 1 to the sum. For one chemical, a row at the end of the
  // file keeps its cleared cells, sets row_failed and reading goes on; a row
  // that cannot be read (also any read after the end) sets row_failed and
  // ends the run (no message: the error box follows). For two or three
  // chemicals either one is a stop.
  ReaderStep read_rows(bool& row_failed);

 private:
  ReaderStep stop(std::string_view place, const fields::ReadOutcome& outcome) const;

  std::string name_;
  RiskTables& tables_;
  std::string& bytes_;
  fields::RecordReader records_{std::string_view()};
};

}  // namespace torva::postproc
