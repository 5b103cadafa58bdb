// The risk reports of the current folder, in the order they are processed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"

namespace torva::postproc {

// Name order: bytes compared as unsigned values after changing a-z into A-Z
// (and nothing else), a shorter name compared as if padded with blanks;
// names equal by that rule are ordered by their own bytes.
bool listed_before(std::string_view a, std::string_view b);

// Every plain, non-hidden file of the current folder matching "*.rzk"
// (letter case ignored), in name order. No cap, no cut names.
std::vector<std::string> list_risk_reports(kit::Kit& kit);

}  // namespace torva::postproc
