#include "batch/pelu_chain.h"

#include "names/run_base_name.h"

namespace torva::batch {
namespace {

constexpr unsigned kShownWait = kit::kWaitForEnd;

}  // namespace

std::string input_copy_name(std::string_view input_name) {
  std::string name(names::run_base_name(input_name));
  name += ".qzv";
  return name;
}

std::string qzvscr_command(std::string_view run_folder) {
  std::string command = "QZVSCR.EXE 1 ";
  command += run_folder;
  command += '\\';
  return command;
}

void run_pelu_chain(kit::Kit& kit, const FrameResult& frame) {
  if (!frame.run_list.empty()) {
    const std::vector<std::string> inputs = list_inputs(kit, kPeluInputPattern);
    const std::string qzvscr = qzvscr_command(frame.run_folder);
    for (const std::string& input : inputs) {
      kit.copy_file(input, input_copy_name(input));
      kit.run_command(qzvscr, kShownWait);
      kit.run_command("GRANMOD_DBL.EXE", kHiddenWait);
      // The blank after the name is deliberate: callers see this command line.
      kit.run_command("QZVANN.EXE ", kHiddenWait);
      // The side-file patterns also match inputs and reports of runs named
      // C1..., C2..., C3...; none of those is ever deleted.
      for (std::string_view side_files : {"C1*.*", "C2*.*", "C3*.*", "*.qzv"}) {
        kit.delete_files(side_files, kPeluSparedFiles);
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
