/*
 * Builds the install and staging paths and runs the start shared by both drivers: run_frame starts
 * the kit, reads the arguments into a FrameResult, copies each staged file into the run folder,
 * changes into it and lists the inputs. The listing comes last, because list_inputs reads the
 * current folder.
 */
#include "batch/frame.h"

#include "batch/listing_order.h"
#include "names/trailing_blanks.h"

namespace torva::batch {

std::string install_path(std::string_view source_name) {
  std::string path = "C:\\";
  path += kProductWord;
  path += "\\PROGS\\";
  path += source_name;
  return path;
}

// For example, the run folder "D:\RUNS" and the target "velmo.exe" give "D:\RUNS\velmo.exe". A run
// folder that already ends in a backslash gets a second one.
std::string staging_target(std::string_view run_folder, std::string_view target_name) {
  if (run_folder.empty()) return std::string(target_name);
  std::string path(run_folder);
  path += '\\';
  path += target_name;
  return path;
}

std::vector<std::string> list_inputs(kit::Kit& kit, std::string_view pattern) {
  std::vector<std::string> names = kit.list_files(pattern);
  sort_listing(names);
  return names;
}

std::optional<FrameResult> run_frame(kit::Kit& kit, const DriverValues& values) {
  kit.initialise();
  if (!kit.open_root_window(kProductWord)) return std::nullopt;

  FrameResult result;
  result.run_folder = std::string(names::without_trailing_blanks(kit.argument(1)));
  if (values.reads_pause_flag) {
    const std::string pause = kit.argument(2);
    if (!pause.empty()) result.pause_flag = pause.front();
  }

  for (const StagedFile& file : values.staged_files) {
    kit.copy_file(kit::Path{install_path(file.source)},
                  kit::Path{staging_target(result.run_folder, file.target)});
  }
  if (!result.run_folder.empty()) kit.change_dir(result.run_folder);
  kit.close_root_window();

  result.run_list = list_inputs(kit, values.listing_pattern);
  return result;
}

}  // namespace torva::batch
