// Names of the concentration reports of a risk report.
#pragma once

#include <string>
#include <string_view>

namespace torva::postproc {

// The risk report's name less its last four characters (the dot and the
// extension of "X.rzk"); empty for a name of four characters or fewer. The
// letter case stays as listed.
std::string run_base_name(std::string_view risk_report_name);

// Report of chemical position 0 (parent), 1 (first degradate) or 2 (second
// degradate): base + "_parent.txt", "_degradate1.txt" or "_degradate2.txt".
std::string report_name(std::string_view base, int position);

}  // namespace torva::postproc
