// Names of the concentration reports of a risk report.
#pragma once

#include <string>
#include <string_view>

namespace torva::postproc {

// Report of chemical position 0 (parent), 1 (first degradate) or 2 (second
// degradate): base + "_parent.txt", "_degradate1.txt" or "_degradate2.txt".
std::string report_name(std::string_view base, int position);

}  // namespace torva::postproc
