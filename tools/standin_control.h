// The control file of the stand-ins: "toolctl.txt" in the current folder
// tells a stand-in how to behave (or misbehave) in this run folder. One
// setting per line, "PROGRAM setting [value]"; tools/README.md lists them.
#pragma once

#include <ostream>
#include <string_view>

namespace torva::tools {

inline constexpr std::string_view kControlFile = "toolctl.txt";

// Letter case of the names under which the water model writes its reports.
enum class NameCase { kLower, kUpper, kMixed };

struct Control {
  int fail_first = 0;                     // VELMO: its first N starts in the folder write no report
  bool never = false;                     // VELMO: no start writes a report
  int chemicals = 2;                      // VELMO: chemicals in the risk report, 1 to 3
  int years = 30;                         // VELMO: years covered by the risk report, 1 to 60
  NameCase name_case = NameCase::kLower;  // VELMO: letter case of the report names
  bool side_files = false;                // any: write the program's side files
  int sleep_ms = 0;                       // any: stay running this long before the work
};

// The settings for program `name` in the control file text: lines that name
// another program, blank lines and lines starting with '#' are passed over; a
// later line overrides an earlier one. A line for `name` that cannot be used
// is reported on `warnings` and otherwise ignored.
Control parse_control(std::string_view name, std::string_view text, std::ostream& warnings);

// parse_control on the control file of the current folder; the defaults when
// there is none.
Control read_control(std::string_view name, std::ostream& warnings);

}  // namespace torva::tools
