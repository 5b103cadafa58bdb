#include "batch/pelu_chain.h"

#include <algorithm>

#include "kit/name_pattern.h"

namespace torva::batch {
namespace {

constexpr unsigned kHiddenWait = kit::kConsoleHidden | kit::kWaitForEnd;
constexpr unsigned kShownWait = kit::kWaitForEnd;

bool is_scenario_input(std::string_view name) { return kit::name_matches(kPeluInputPattern, name); }

// Only a POSIX file name can hold these; the kit would take such a name as a
// pattern that may match more than the one file.
bool holds_wildcard(std::string_view name) { return name.find_first_of("*?") != name.npos; }

}  // namespace

std::string input_copy_name(std::string_view input_name) {
  std::string name(input_name.substr(0, input_name.size() > 4 ? input_name.size() - 4 : 0));
  name += ".qzv";
  return name;
}

std::string qzvscr_command(std::string_view run_folder) {
  std::string command = "QZVSCR.EXE 1 ";
  command += run_folder;
  command += '\\';
  return command;
}

// The tools' side-file patterns also match inputs named C1..., C2..., C3...;
// those patterns are taken name by name so that no input is lost. The usual
// case keeps the one deletion by pattern, which also takes hidden files.
void delete_side_files(kit::Kit& kit, std::string_view pattern,
                       const std::vector<std::string>& inputs) {
  const bool hits_input = std::any_of(inputs.begin(), inputs.end(), [&](const std::string& input) {
    return kit::name_matches(pattern, input);
  });
  if (!hits_input) return kit.delete_files(pattern);
  for (const std::string& name : kit.list_files(pattern)) {
    if (!is_scenario_input(name) && !holds_wildcard(name)) kit.delete_files(name);
  }
}

void run_pelu_chain(kit::Kit& kit, const FrameResult& frame) {
  if (!frame.run_list.empty()) {
    const std::vector<std::string> inputs = list_inputs(kit, kPeluInputPattern);
    const std::string qzvscr = qzvscr_command(frame.run_folder);
    for (const std::string& input : inputs) {
      kit.copy_file(input, input_copy_name(input));
      kit.run_command(qzvscr, kShownWait);
      kit.run_command("GRANMOD_DBL.EXE", kHiddenWait);
      kit.run_command("QZVANN.EXE ", kHiddenWait);
      for (std::string_view side_files : {"C1*.*", "C2*.*", "C3*.*", "*.qzv"}) {
        delete_side_files(kit, side_files, inputs);
      }
    }
  }
  for (std::string_view report : {"report.qzk", "ecotoxc.qzk", "ecoriskc.qzk"}) {
    kit.delete_files(report);
  }
  kit.run_command("KALDO_PELU.EXE", kHiddenWait);
}

int run_pelurun(kit::Kit& kit) {
  const DriverValues values{false, kPeluStagedFiles, kPeluInputPattern};
  if (const auto frame = run_frame(kit, values)) run_pelu_chain(kit, *frame);
  return 0;
}

}  // namespace torva::batch
