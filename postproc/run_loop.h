// The post-processor's main routine: every risk report of the current folder
// in name order, each into one concentration report per chemical.
#pragma once

#include <ostream>

#include "kit/kit.h"

namespace torva::postproc {

inline constexpr int kExitDone = 0;
inline constexpr int kExitStopped = 2;

// The text and caption of the error box shown at the end of a run in which a
// one-chemical data row met the end of its file or could not be read.
inline constexpr const char* kErrorBoxText =
    "An error occurred reading the output file. Please check inputs. Possible causes: Ensure "
    "Application Rate > 0.0 or try increasing Solubility by 10x increments.";
// The one-blank caption is deliberate: the box shows an empty title.
inline constexpr const char* kErrorBoxCaption = " ";

// Works in the current folder and returns the exit status: kExitDone at every
// end the run reaches itself (after the error box too), kExitStopped on an
// input or write failure that ends the program at once. Lines about early
// ends go to `diagnostics`. Every report file is closed, with all its lines,
// before it returns.
int run_post_processor(kit::Kit& kit, std::ostream& diagnostics);

}  // namespace torva::postproc
