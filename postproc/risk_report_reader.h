// Reading one risk report: its header markers, then one data row per covered
// year into the per-file tables.
//
// A risk report is read from a file its caller opened (read-only: a missing
// file is never created), through a buffer of fixed size, and no further
// than its last data row: the lines after it are never read, and of a long
// line only what its layout can use is held. Header lines count by their
// first 50 characters:
//   - "Event Durations" in columns 3-17: the next line holds the chemical
//     count in columns 24-31;
//   - "Meteorological data coverage:" in columns 6-34: the first and last
//     year in columns 36-39 and 44-47 give the year count;
//   - "Field 29:", "Field 57:" or "Field 85:" in columns 3-11 while the
//     chemical count is 1, 2 or 3: one more line is skipped, then the data
//     rows follow.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "fields/record_reader.h"
#include "kit/input_file.h"
#include "postproc/byte_digest.h"
#include "postproc/risk_tables.h"

namespace torva::postproc {

// A reading made ahead of the risk report's turn. It keeps the digest of
// every byte it takes from the file, in order, and whether a read met the
// end of the file after them: what it gives depends on those alone, so that
// the turn can tell by them whether it would give the same. It fails (as a
// failed read) once `cancelled` is set, by any thread.
struct ReadingAhead {
  const std::atomic<bool>* cancelled = nullptr;
  ByteDigest taken;
  bool end = false;
};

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
  RiskReportReader(std::string name, RiskTables& tables)
      : name_(std::move(name)), tables_(tables) {}
  RiskReportReader(const RiskReportReader&) = delete;
  RiskReportReader& operator=(const RiskReportReader&) = delete;

  // Sets the chemical count to 1; when the file is open, clears the tables,
  // the year count and the sum and reads from it from then on. kEndOfRun
  // (with a message) when the file could not be opened. The file, and
  // `ahead` when given, must outlive the reader. The steps below end the run
  // (kEndOfRun, with a message) when the file cannot be read on.
  ReaderStep open(kit::InputFile& file, ReadingAhead* ahead = nullptr);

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

  // True when the file could not be opened or read, or a reading ahead
  // failed: what the steps gave depends on more than the file's content.
  bool file_failed() const { return open_error_ != 0 || bytes_.error() != 0; }

 private:
  // The file's bytes for the record reader; a failed read ends them.
  class FileBytes final : public fields::ByteSource {
   public:
    void attach(kit::InputFile& file, ReadingAhead* ahead) {
      file_ = &file;
      ahead_ = ahead;
    }
    std::size_t read(std::span<char> buffer) override;
    int error() const { return error_; }

   private:
    kit::InputFile* file_ = nullptr;
    ReadingAhead* ahead_ = nullptr;
    int error_ = 0;
  };

  ReaderStep stop(std::string_view place, const fields::ReadOutcome& outcome) const;
  // The end of the run when the last read of the file failed.
  std::optional<ReaderStep> read_failure() const;

  std::string name_;
  RiskTables& tables_;
  int open_error_ = 0;
  FileBytes bytes_;
  std::optional<fields::RecordReader> records_;
};

}  // namespace torva::postproc
