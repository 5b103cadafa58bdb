// The PELU chain of `pelurun`: after the frame, for every scenario input an
// input copy, the three tools and the deletion of their side files; then the
// deletion of the water model's reports and the post-processor last.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "batch/frame.h"
#include "kit/kit.h"

namespace torva::batch {

// The files that `pelurun` copies from the install folder, in this order.
inline constexpr std::array<StagedFile, 8> kPeluStagedFiles{{
    {"velmo.EXE", "velmo.exe"},
    {"velmo.daf", "velmo.daf"},
    {"nimba.daf", "nimba.daf"},
    {"granmod_DBL.exe", "granmod_dbl.exe"},
    {"qzvscr.exe", "qzvscr.exe"},
    {"qzvann.exe", "qzvann.exe"},
    {"kaldo_PELU.exe", "kaldo_PELU.exe"},
    {"LACU404.JQV", "LACU404.JQV"},
}};

inline constexpr std::string_view kPeluInputPattern = "*.PDY";

// What the clean-up after each input never deletes, since it crosses from
// one program to another: the scenario inputs, the per-run reports of the
// water model and the concentration reports.
inline constexpr std::array<std::string_view, 7> kPeluSparedFiles{
    kPeluInputPattern,  "*.QZK",           "*.RZK", "*.SZK", "*_parent.txt",
    "*_degradate1.txt", "*_degradate2.txt"};

// The copy of an input that the tools read: the name less its last four
// characters (nothing of a name of four or fewer) + ".qzv".
std::string input_copy_name(std::string_view input_name);

// "QZVSCR.EXE 1 " + the whole run folder as argument 1 gave it + "\",
// unquoted.
std::string qzvscr_command(std::string_view run_folder);

// The chain steps on the frame's result: when an input is listed, a second
// listing whose names are run one by one (input copy, QZVSCR.EXE with its
// console shown, GRANMOD_DBL.EXE and QZVANN.EXE hidden, then the side files
// "C1*.*", "C2*.*", "C3*.*" and "*.qzv" deleted, hidden ones included, every
// file of kPeluSparedFiles spared); then "report.qzk",
// "ecotoxc.qzk" and "ecoriskc.qzk" deleted and KALDO_PELU.EXE last. Nothing
// that fails stops the chain.
void run_pelu_chain(kit::Kit& kit, const FrameResult& frame);

// The whole driver: the frame with the PELU chain's values, then the chain.
// Returns the exit status, always 0.
int run_pelurun(kit::Kit& kit);

}  // namespace torva::batch
