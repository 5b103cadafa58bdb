// The three report streams, one per chemical position (parent, first and
// second degradate). Each is connected to one concentration report file at
// a time and stays connected across risk reports until the same position is
// opened for a later risk report under another file, or it is closed.
#pragma once

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "kit/kit.h"
#include "postproc/folder_names.h"

namespace torva::postproc {

struct StreamOutcome {
  enum class Kind {
    kOk,
    kCannotOpen,   // the report could not be opened or created: the run ends
    kWriteFailed,  // a line could not be written: the program stops (status 2)
  };
  Kind kind = Kind::kOk;
  std::string message;  // for the standard error stream; empty when ok
  bool ok() const { return kind == Kind::kOk; }
};

inline constexpr int kStreams = 3;

class ReportStreams {
 public:
  // The kit lists the folder's names, where the program must find an
  // existing report under another letter case itself (see
  // kit::file_system_decides_letter_case), and tells a read-only file from
  // one that cannot be opened for another reason.
  explicit ReportStreams(kit::Kit& kit) : kit_(kit), names_(kit) {}
  ReportStreams(const ReportStreams&) = delete;
  ReportStreams& operator=(const ReportStreams&) = delete;
  // Closes every connected stream; lines were handed to the system as written.
  ~ReportStreams();

  // Connects stream `position` to the file `name` in the current folder,
  // which is an existing file of that name in another letter case when there
  // is one: the one that the file system finds where it decides, else the
  // one that the folder's names hold. When the stream is connected to the
  // file that this name denotes (the same file on the platform, also under
  // another spelling), it stays connected and later lines follow the earlier
  // ones. Otherwise the earlier file is closed first, and the new one is
  // created or replaced (emptied).
  // A read-only file is a write failure (it keeps its content); any other
  // failure to open, a file that another program holds included, is
  // kCannotOpen. An open that lacked descriptors or memory is made again
  // when the kit's shortage relief frees some. After a failure the stream is
  // closed.
  StreamOutcome open(int position, const std::string& name);

  // Appends the text (whole lines) to the stream's file in one write.
  StreamOutcome write(int position, std::string_view text);

  // Closes the stream; nothing happens when it is not connected.
  StreamOutcome close(int position);

 private:
  struct Slot {
    std::FILE* file = nullptr;
    std::string name;
  };
  Slot& slot(int position) { return slots_[static_cast<std::size_t>(position)]; }
  // The name by which to open the file that `name` denotes, when a file of
  // it may exist already; nothing when none exists.
  std::optional<std::string> existing_file(const std::string& name);

  kit::Kit& kit_;
  FolderNames names_;
  std::array<Slot, kStreams> slots_{};
};

}  // namespace torva::postproc
