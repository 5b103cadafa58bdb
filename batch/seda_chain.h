// The SEDA chain of `sedarun`: after the frame, the optional pause, the
// first-stage model once, the water model for every run not yet done, the
// renaming of its reports under the run's name, and the post-processor last.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "batch/frame.h"
#include "kit/kit.h"

namespace torva::batch {

// The files that `sedarun` copies from the install folder, in this order.
inline constexpr std::array<StagedFile, 6> kSedaStagedFiles{{
    {"SOLVARN.EXE", "SOLVARN.exe"},
    {"VELMO.EXE", "VELMO.exe"},
    {"VELMO.DAF", "VELMO.DAF"},
    {"NIMBA.DAF", "NIMBA.DAF"},
    {"LACU404.JQV", "LACU404.JQV"},
    {"KALDO_SEDA.EXE", "KALDO_SEDA.EXE"},
}};

inline constexpr std::string_view kPauseText =
    "Paused before running simulations to allow modification of input files. Press OK to "
    "continue.";
// The misspelt caption is deliberate: users and callers know the box by it.
inline constexpr std::string_view kPauseCaption = "Messaqe";

// How often the water model is started for one run while "report.qzk" stays
// missing after it; then the run is passed over.
inline constexpr int kWaterModelStarts = 3;

// The run's name R6: the first six characters of the listed name, padded
// with blanks when the name is shorter ("A.RUN" gives "A.RUN "), whole
// UTF-8 characters where the platform's names are UTF-8 (kit::name_field).
std::string run_name_r6(std::string_view listed_name);

// "VELMO " + R6 + ".vlq " + R6 + ".tqv"; blanks inside R6 stay.
std::string water_model_command(std::string_view r6);

// The chain steps on the frame's result: the pause box when the pause flag
// is '1'; when a run is listed, SOLVARN.EXE once, the deletion of its side
// files and each run in list order (see run_water_model); KALDO_SEDA.EXE
// last. Nothing that fails stops the chain.
void run_seda_chain(kit::Kit& kit, const FrameResult& frame);

// One run of the water model, named by its R6. It counts as done, and is
// skipped, when R6 + ".qzk" exists. Otherwise "*.err" and "*.wrn" are
// deleted and the water model is started; when "report.qzk" exists after it,
// its three reports take the run's names R6 + ".QZK", ".RZK" and ".SZK",
// each replacing an earlier file of that name. When it is missing, the run
// is taken again from the skip test, at most kWaterModelStarts starts in
// all; then the run is passed over.
void run_water_model(kit::Kit& kit, std::string_view r6);

// The whole driver: the frame with the SEDA chain's values, then the chain.
// Returns the exit status, always 0.
int run_sedarun(kit::Kit& kit);

}  // namespace torva::batch
