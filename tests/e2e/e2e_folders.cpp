#include "tests/e2e/e2e_folders.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "tests/e2e/e2e_process.h"

namespace torva::e2e {

using namespace std::chrono_literals;

fs::path sedarun_program() { return built_path(TORVA_E2E_SEDARUN); }
fs::path pelurun_program() { return built_path(TORVA_E2E_PELURUN); }
fs::path kaldo_program() { return built_path(TORVA_E2E_KALDO); }
fs::path water_model_program() { return built_path(TORVA_E2E_VELMO); }

namespace {

#ifdef _WIN32
// Under wine the post-processor's copies are the ones that `cmake --install`
// of this build tree put into C:\TORVA\PROGS\ before the test (its CTest
// fixture): the stand-ins alone are copied from the build tree.
constexpr const char* kKaldo = nullptr;
#else
// On POSIX both post-processor names in the table receive the same built program.
constexpr const char* kKaldo = TORVA_E2E_KALDO;
#endif

struct Installed {
  const char* name;
  const char* built;  // empty for a data file, null for a file installed before the test
};
// The `built` field picks how each entry is written: null restores, empty writes data, anything
// else copies.
const Installed kInstalled[] = {
    {"SOLVARN.EXE", TORVA_E2E_SOLVARN},
    {"VELMO.EXE", TORVA_E2E_VELMO},
    {"QZVSCR.EXE", TORVA_E2E_QZVSCR},
    {"GRANMOD_DBL.EXE", TORVA_E2E_GRANMOD_DBL},
    {"QZVANN.EXE", TORVA_E2E_QZVANN},
    {"KALDO_SEDA.EXE", kKaldo},
    {"KALDO_PELU.EXE", kKaldo},
    {"VELMO.DAF", ""},
    {"NIMBA.DAF", ""},
    {"LACU404.JQV", ""},
};

// Errors are dropped, so a folder already gone is fine and the destructors never throw.
void remove_folder(const fs::path& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

// The content of a file installed before the test, as the first look found
// it: a test may take the file out of the install folder, and the next
// install folder puts it back.
const std::string& installed_before_the_test(const fs::path& path) {
  // A static cache keyed by path keeps the first content read for the life of the test program.
  // Later install folders rewrite the file from it even after a test changed or removed it. A path
  // that is not a plain file at first look throws.
  static std::map<fs::path, std::string> contents;
  const auto known = contents.find(path);
  if (known != contents.end()) return known->second;
  std::error_code error;
  if (!fs::is_regular_file(path, error)) {
    throw std::runtime_error(path.string() +
                             ": not installed; the test's fixture installs this build tree "
                             "(cmake --install) into C:\\TORVA first");
  }
  return contents.emplace(path, read_file(path)).first->second;
}

// Shared by every make_risk_report call, so each one gets a new subfolder "risk report N".
int risk_reports_made = 0;

// Lowers the extension byte by byte through unsigned char, so ".RZK" and ".Rzk" match alike and
// UTF-8 bytes never reach tolower as negative values.
bool is_risk_report(const fs::path& path) {
  std::string extension = utf8_text(path.extension());
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".rzk";
}

}  // namespace

InstallFolder::InstallFolder() {
#ifdef _WIN32
  folder_ = "C:\\TORVA\\PROGS";
#else
  drive_root_ = kit::test::new_temporary_folder("torva-drive-c-");
  // Overwriting replaces the setting of any earlier install folder, pointing drivers started later
  // at the newest root.
  setenv("TORVA_DRIVE_C", drive_root_.c_str(), 1);
  folder_ = drive_root_ / "TORVA" / "PROGS";
#endif
  fs::create_directories(folder_);
  for (const Installed& file : kInstalled) {
    const fs::path target = folder_ / file.name;
    if (file.built == nullptr) {
      write_file(target, installed_before_the_test(target));
    } else if (*file.built == '\0') {
      write_file(target, std::string("stand-in data file ") + file.name + "\r\n");
    } else {
      fs::copy_file(built_path(file.built), target, fs::copy_options::overwrite_existing);
    }
  }
}

InstallFolder::~InstallFolder() {
  // Only POSIX sets `drive_root_`, so the Windows install folder stays.
  if (!drive_root_.empty()) remove_folder(drive_root_);
}

std::string utf8_name(const fs::path& path) { return utf8_text(path.filename()); }

std::string utf8_text(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

TemporaryFolderNotEntered::TemporaryFolderNotEntered()
    : path_(kit::test::new_temporary_folder("torva-e2e-")) {}

TemporaryFolderNotEntered::~TemporaryFolderNotEntered() { remove_folder(path_); }

// An existing folder of that name is returned as it is, since create_directory does not fail for
// an existing directory.
fs::path TemporaryFolderNotEntered::folder(std::string_view name) const {
  const fs::path path = path_ / name;
  fs::create_directory(path);
  return path;
}

std::vector<std::string> file_names(const fs::path& folder) {
  std::vector<std::string> names;
  // Only plain files are kept, and std::string comparison sorts them by their bytes.
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) names.push_back(utf8_name(entry.path()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool has_file_named(const fs::path& folder, std::string_view name) {
  const std::vector<std::string> names = file_names(folder);
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<std::string> record_lines(const fs::path& folder) {
  std::vector<std::string> lines;
  // A missing record file gives no lines. Binary mode leaves any '\r' at the end of each line.
  std::ifstream in(folder / "toolrun.log", std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string record_line(std::string_view program, const std::vector<std::string>& words,
                        const fs::path& folder) {
  std::string line(program);
  // For example ("VELMO", {"a.vlq", "a.tqv"}, "/tmp/x") gives "VELMO [a.vlq] [a.tqv] in [/tmp/x]".
  for (const std::string& word : words) line += " [" + word + "]";
  return line + " in [" + utf8_text(folder) + "]";
}

std::map<std::string, std::string> concentration_reports(const fs::path& folder) {
  std::map<std::string, std::string> reports;
  for (const std::string& name : file_names(folder)) {
    // Matching is case-sensitive, and names ending "_degradate2.txt" are not collected.
    if (name.ends_with("_parent.txt") || name.ends_with("_degradate1.txt") || name == "debug") {
      reports[name] = read_file(folder / utf8_path(name));
    }
  }
  return reports;
}

std::map<std::string, std::string> kaldo_reports_for(const fs::path& run_folder,
                                                     const TemporaryFolderNotEntered& scratch) {
  // Each call gets a new subfolder, numbered across all calls, so earlier reference runs never mix
  // in.
  static int references_made = 0;
  const fs::path folder = scratch.folder("kaldo reference " + std::to_string(++references_made));
  for (const auto& entry : fs::directory_iterator(run_folder)) {
    if (entry.is_regular_file() && is_risk_report(entry.path())) {
      fs::copy_file(entry.path(), folder / entry.path().filename());
    }
  }
  // The post-processor runs with no arguments in the copy folder and is given at most 60 seconds.
  if (!run_to_end(kaldo_program(), {}, folder, 60s)) throw std::runtime_error("kaldo did not end");
  return concentration_reports(folder);
}

void make_risk_report(const fs::path& folder, std::string_view run_name,
                      const TemporaryFolderNotEntered& scratch) {
  const std::string name(run_name);
  const fs::path work = scratch.folder("risk report " + std::to_string(++risk_reports_made));
  if (!run_to_end(water_model_program(), {name + ".vlq", name + ".tqv"}, work, 60s)) {
    throw std::runtime_error("the water model stand-in did not end");
  }
  fs::copy_file(work / "ecoriskc.qzk", folder / utf8_path(name + ".RZK"));
}

}  // namespace torva::e2e
