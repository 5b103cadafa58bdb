// Runs the whole post-processor on arbitrary bytes as the risk reports of a
// fresh folder, through the platform kit (with a message box that returns at
// once, so that no run waits for a person). The bytes up to the first form
// feed are "a.rzk", the rest "b.rzk", so that report streams carry over from
// one risk report to the next. Properties:
//  - the exit status is 0 or 2; every diagnostic line names the program; a
//    stop (2) says why and shows no box; a run shows at most one box;
//  - the risk reports are left as they were;
//  - nothing appears beside the run folder in its parent, and the run folder
//    holds nothing but the risk reports, their concentration reports and the
//    trace file;
//  - every concentration report consists of whole CR LF lines of the
//    report's widths.
// The sanitizers of the fuzz build report every crash, leak and undefined
// operation on the way.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "fuzz/fuzz_require.h"
#include "kit/kit.h"
#include "postproc/run_loop.h"

namespace {

namespace fs = std::filesystem;
using torva::kit::Kit;

// The platform kit with a message box that only counts.
class QuietBoxKit final : public Kit {
 public:
  explicit QuietBoxKit(std::unique_ptr<Kit> platform) : platform_(std::move(platform)) {}

  void initialise() override { platform_->initialise(); }
  bool open_root_window(std::string_view title) override {
    return platform_->open_root_window(title);
  }
  void close_root_window() override { platform_->close_root_window(); }
  std::string argument(int n) override { return platform_->argument(n); }
  std::vector<std::string> list_files(std::string_view pattern) override {
    return platform_->list_files(pattern);
  }
  void copy_file(std::string_view from, std::string_view to) override {
    platform_->copy_file(from, to);
  }
  void copy_file(torva::kit::Path from, torva::kit::Path to) override {
    platform_->copy_file(from, to);
  }
  void change_dir(std::string_view path) override { platform_->change_dir(path); }
  void run_command(std::string_view command_line, unsigned flags) override {
    platform_->run_command(command_line, flags);
  }
  void delete_files(std::string_view pattern, std::span<const std::string_view> spared) override {
    platform_->delete_files(pattern, spared);
  }
  bool file_exists(std::string_view name) override { return platform_->file_exists(name); }
  std::vector<std::string> entry_names() override { return platform_->entry_names(); }
  bool read_only_file(std::string_view name) override { return platform_->read_only_file(name); }
  void rename_file(std::string_view from, std::string_view to,
                   torva::kit::RenameMode mode) override {
    platform_->rename_file(from, to, mode);
  }
  void message_box(torva::kit::Icon, std::string_view, std::string_view) override { ++boxes_; }
  void trace_line(std::string_view line) override { platform_->trace_line(line); }

  int boxes() const { return boxes_; }

 private:
  std::unique_ptr<Kit> platform_;
  int boxes_ = 0;
};

// A folder of this process's own under the system's temporary folder, which
// holds the run folder of one input at a time; removed at exit.
class Scratch {
 public:
  Scratch() {
    std::random_device random;
    const fs::path temp = fs::temp_directory_path();
    do {
      root_ = temp / ("torva-kaldo-fuzz-" + std::to_string(random()));
    } while (!fs::create_directory(root_));
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

void write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void check_report_lines(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    FUZZ_REQUIRE(end != std::string::npos);
    const std::size_t width = end - start;
    FUZZ_REQUIRE(width == 43 || width == 45 || width == 47 || width == 61 || width == 90 ||
                 width == 97);
    start = end + 2;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Scratch scratch;
  const fs::path folder = scratch.root() / "run";
  fs::create_directory(folder);

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find('\f');
  std::vector<std::pair<std::string, std::string_view>> reports{{"a", bytes.substr(0, split)}};
  if (split != std::string_view::npos) reports.emplace_back("b", bytes.substr(split + 1));
  std::set<std::string> allowed{"debug"};
  for (const auto& [base, text] : reports) {
    write_file(folder / (base + ".rzk"), text);
    for (const char* ending : {".rzk", "_parent.txt", "_degradate1.txt", "_degradate2.txt"}) {
      allowed.insert(base + ending);
    }
  }

  const fs::path start = fs::current_path();
  fs::current_path(folder);
  std::ostringstream diagnostics;
  int status;
  int boxes;
  {
    QuietBoxKit kit(torva::kit::make_platform_kit());
    status = torva::postproc::run_post_processor(kit, diagnostics);
    boxes = kit.boxes();
  }  // the kit closes the trace file
  fs::current_path(start);

  using torva::postproc::kExitDone;
  using torva::postproc::kExitStopped;
  FUZZ_REQUIRE(status == kExitDone || status == kExitStopped);
  FUZZ_REQUIRE(status == kExitDone || (!diagnostics.str().empty() && boxes == 0));
  FUZZ_REQUIRE(boxes <= 1);
  std::istringstream lines(diagnostics.str());
  for (std::string line; std::getline(lines, line);) FUZZ_REQUIRE(line.starts_with("kaldo: "));

  for (const auto& [base, text] : reports)
    FUZZ_REQUIRE(read_file(folder / (base + ".rzk")) == text);
  FUZZ_REQUIRE(names_in(scratch.root()) == std::set<std::string>{"run"});
  for (const std::string& name : names_in(folder)) {
    FUZZ_REQUIRE(allowed.count(name) == 1);
    if (name.ends_with(".txt")) check_report_lines(read_file(folder / name));
  }
  fs::remove_all(folder);
  return 0;
}
