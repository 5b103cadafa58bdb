#include "batch/seda_chain.h"

namespace torva::batch {
namespace {

// The water model's reports and the extension each one takes under the
// run's name.
struct ReportRename {
  std::string_view water_model_name;
  std::string_view run_extension;
};
constexpr ReportRename kReportRenames[] = {
    {"REPORT.QZK", ".QZK"},
    {"ECORISKC.QZK", ".RZK"},
    {"ECOTOXC.QZK", ".SZK"},
};

}  // namespace

std::string run_name_r6(std::string_view listed_name) { return kit::name_field(listed_name, 6); }

std::string water_model_command(std::string_view r6) {
  std::string command = "VELMO ";
  command += r6;
  command += ".vlq ";
  command += r6;
  command += ".tqv";
  return command;
}

// An earlier batch may have kept a report of the new name (a run done again
// after its ".QZK" was removed): the fresh report replaces it, so that the
// post-processor never reads a stale risk report.
void run_water_model(kit::Kit& kit, std::string_view r6) {
  const std::string done_marker = std::string(r6) + ".qzk";
  for (int start = 0; start < kWaterModelStarts; ++start) {
    if (kit.file_exists(done_marker)) return;
    kit.delete_files("*.err");
    kit.delete_files("*.wrn");
    kit.run_command(water_model_command(r6), kHiddenWait);
    if (kit.file_exists("report.qzk")) {
      for (const ReportRename& report : kReportRenames) {
        kit.rename_file(report.water_model_name,
                        std::string(r6) + std::string(report.run_extension),
                        kit::RenameMode::kReplaceFile);
      }
      return;
    }
  }
}

void run_seda_chain(kit::Kit& kit, const FrameResult& frame) {
  if (frame.pause_flag == '1') kit.message_box(kit::Icon::kExclamation, kPauseText, kPauseCaption);
  if (!frame.run_list.empty()) {
    kit.run_command("SOLVARN.EXE", kHiddenWait);
    for (std::string_view side_files : {"*.sil", "*.V2T", "*.eec", "*.WRN"}) {
      kit.delete_files(side_files);
    }
    for (const std::string& run : frame.run_list) run_water_model(kit, run_name_r6(run));
  }
  kit.run_command("KALDO_SEDA.EXE", kHiddenWait);
}

int run_sedarun(kit::Kit& kit) {
  const DriverValues values{true, kSedaStagedFiles, "*.RUN"};
  if (const auto frame = run_frame(kit, values)) run_seda_chain(kit, *frame);
  return 0;
}

}  // namespace torva::batch
