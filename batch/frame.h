// The start of both batch drivers: kit start-up, the run folder from the
// command line, the staging of the chain's files from the install folder into
// the run folder, the change into the run folder and the listing of the
// scenario inputs. Each driver gives its own values as data.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"

namespace torva::batch {

// The product word: the root window's caption and the folder of the install
// folder.
inline constexpr std::string_view kProductWord = "TORVA";

// Flags of every program start of the chains but QZVSCR.EXE's, whose console
// is shown.
inline constexpr unsigned kHiddenWait = kit::kConsoleHidden | kit::kWaitForEnd;

// A file copied from the install folder into the run folder. The two names
// may differ in letter case.
struct StagedFile {
  std::string_view source;  // name in the install folder
  std::string_view target;  // name in the run folder
};

// What a driver puts into the frame.
struct DriverValues {
  bool reads_pause_flag = false;  // argument 2 is read after argument 1
  std::span<const StagedFile> staged_files;
  std::string_view listing_pattern;  // one pattern word, e.g. "*.RUN"
};

// What the chain steps go on with.
struct FrameResult {
  // Argument 1 less its trailing blanks, whole: letter case, inner blanks, a
  // final backslash and a relative form as the caller wrote them. Empty when
  // argument 1 is missing or blank.
  std::string run_folder;
  // The first character of argument 2, a blank when it is missing or empty
  // or when the driver does not read it.
  char pause_flag = ' ';
  // The scenario inputs of the current folder, whole names in listing order.
  std::vector<std::string> run_list;
};

// Install folder path of a staged file: "C:\TORVA\PROGS\" and the name.
std::string install_path(std::string_view source_name);

// Staging target of a staged file: the run folder, "\" and the name; the bare
// name (a file of the start folder) when the run folder is empty, so that a
// missing argument never makes the driver write outside the start folder.
std::string staging_target(std::string_view run_folder, std::string_view target_name);

// The files of the current folder that match the pattern (hidden ones and
// folders left out), sorted as sort_listing does.
std::vector<std::string> list_inputs(kit::Kit& kit, std::string_view pattern);

// Runs the frame on the kit, in this order: start-up; the hidden root window
// "TORVA"; argument 1 and, when asked for, argument 2; one copy per staged
// file, in the given order, none of them checked; the change into the run
// folder (left out when the run folder is empty: the driver then stays in
// the start folder); the root window closed; the listing.
// Returns nothing when the root window cannot be created: the kit has shown
// its error box, nothing was read or copied, and the driver ends with exit
// status 0.
std::optional<FrameResult> run_frame(kit::Kit& kit, const DriverValues& values);

}  // namespace torva::batch
