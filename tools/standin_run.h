// One start of a stand-in for an external program of the chains.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torva::tools {

// Runs stand-in `name` ("SOLVARN", "VELMO", "QZVSCR", "GRANMOD_DBL" or
// "QZVANN") with its argument words in the current folder: appends its
// record line, reads its control file settings, stays running for the time
// asked for, writes its side files when asked and, for VELMO, its three
// reports. Returns the exit status: 0, or 1 when VELMO was told to fail or
// could not write a report.
int run_standin(std::string_view name, const std::vector<std::string>& args);

// The run name in the water model's words "R6.vlq R6.tqv": the text before
// the first ".vlq" of the words joined by single blanks (all of it when there
// is no ".vlq"), so a run name with a blank, split into two words, is whole.
std::string water_model_run_name(const std::vector<std::string>& args);

}  // namespace torva::tools
