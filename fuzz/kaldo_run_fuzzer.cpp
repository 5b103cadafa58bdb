// Feeds arbitrary bytes as risk reports through a whole post-processor run in
// a scratch folder. The bytes up to the first form feed are "a.rzk", the
// rest "b.rzk", so that report streams carry over from one risk report to
// the next. Property: the run ends with status 0 or 2, every diagnostic line
// names the program, and every concentration report consists of whole CR LF
// lines of the report's widths.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"
#include "postproc/run_loop.h"

namespace {

namespace fs = std::filesystem;

// Lists exactly the two risk reports; the box and the trace go nowhere.
class FuzzKit final : public torva::kit::Kit {
 public:
  void initialise() override {}
  bool open_root_window(std::string_view) override { return true; }
  void close_root_window() override {}
  std::string argument(int) override { return {}; }
  std::vector<std::string> list_files(std::string_view) override { return {"a.rzk", "b.rzk"}; }
  void copy_file(std::string_view, std::string_view) override {}
  void change_dir(std::string_view) override {}
  void run_command(std::string_view, unsigned) override {}
  void delete_files(std::string_view) override {}
  bool file_exists(std::string_view) override { return false; }
  void rename_file(std::string_view, std::string_view, torva::kit::RenameMode) override {}
  void message_box(torva::kit::Icon, std::string_view, std::string_view) override {}
  void trace_line(std::string_view) override {}
};

void check(bool holds) {
  if (!holds) std::abort();
}

void write(const char* name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void check_report(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    check(end != std::string::npos);
    const std::size_t width = end - start;
    check(width == 43 || width == 45 || width == 47 || width == 61 || width == 90 || width == 97);
    start = end + 2;
  }
}

// A fresh folder for the runs, removed at the end of the process.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("torva-kaldo-fuzz-" + std::to_string(random()));
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFolder scratch;
  const fs::path& folder = scratch.path();
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  // The run works in the current folder; the fuzzer's own (with its corpus)
  // comes back afterwards.
  const fs::path previous = fs::current_path();
  fs::current_path(folder);

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find('\f');
  write("a.rzk", bytes.substr(0, split));
  if (split != std::string_view::npos) write("b.rzk", bytes.substr(split + 1));

  FuzzKit kit;
  std::ostringstream diagnostics;
  const int status = torva::postproc::run_post_processor(kit, diagnostics);
  check(status == torva::postproc::kExitDone || status == torva::postproc::kExitStopped);
  std::istringstream lines(diagnostics.str());
  for (std::string line; std::getline(lines, line);) check(line.rfind("kaldo: ", 0) == 0);
  fs::current_path(previous);

  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".txt") check_report(entry.path());
  }
  return 0;
}
