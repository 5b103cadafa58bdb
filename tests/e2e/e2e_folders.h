// Folders of the end-to-end tests: the install folder with the stand-ins and
// the post-processor, temporary run folders, the stand-ins' record file and
// the concentration reports.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/kit/test_folder.h"

namespace torva::e2e {

namespace fs = std::filesystem;

// The built programs that a test starts itself, as this test program opens
// them.
fs::path sedarun_program();
fs::path pelurun_program();
fs::path kaldo_program();
fs::path water_model_program();

// The install folder "C:\TORVA\PROGS\" holding the stand-ins, the
// post-processor and three small data files under the names that the
// drivers stage (one spelling each: the drivers' letter cases meet them).
// POSIX: a new temporary folder is the drive root C: for this test program
// and the drivers it starts (the kit's setting TORVA_DRIVE_C), removed at the
// end. Windows: the real C:\TORVA\PROGS\ of the wine prefix (a fresh one per
// test run), where `cmake --install` of this build tree put the
// post-processor's copies before the test; the stand-ins and data files are
// copied over, the installed files put back if a test took them out, and
// everything stays.
class InstallFolder {
 public:
  InstallFolder();
  ~InstallFolder();
  InstallFolder(const InstallFolder&) = delete;
  InstallFolder& operator=(const InstallFolder&) = delete;

  const fs::path& path() const { return folder_; }

 private:
  fs::path drive_root_;
  fs::path folder_;
};

// A new folder under the system's temporary folder, in its canonical form,
// removed with everything in it at the end. The current folder stays as it
// was (TemporaryCurrentFolder of the kit's tests is entered).
class TemporaryFolderNotEntered {
 public:
  TemporaryFolderNotEntered();
  ~TemporaryFolderNotEntered();
  TemporaryFolderNotEntered(const TemporaryFolderNotEntered&) = delete;
  TemporaryFolderNotEntered& operator=(const TemporaryFolderNotEntered&) = delete;

  const fs::path& path() const { return path_; }
  // A new subfolder of that name.
  fs::path folder(std::string_view name) const;

 private:
  fs::path path_;
};

using kit::test::read_file;
using kit::test::utf8;
using kit::test::utf8_path;
using kit::test::write_file;

// Names pass through the tests as UTF-8 text, the form in which the
// stand-ins record them, on every platform (a path is made from such a text
// with utf8_path): a path's last part and a whole path as such a text.
std::string utf8_name(const fs::path& path);
std::string utf8_text(const fs::path& path);

// The names (UTF-8) of the plain files of the folder, sorted by their bytes.
std::vector<std::string> file_names(const fs::path& folder);
// True when the folder holds a plain file of exactly this name.
bool has_file_named(const fs::path& folder, std::string_view name);
// The lines of the stand-ins' record file "toolrun.log" in the folder.
std::vector<std::string> record_lines(const fs::path& folder);
// The line that a stand-in writes to its record file: the program, each
// word in brackets, " in " and the folder in brackets.
std::string record_line(std::string_view program, const std::vector<std::string>& words,
                        const fs::path& folder);

// The concentration reports ("*_parent.txt", "*_degradate1.txt") and the
// trace file "debug" of the folder, by name, with their content.
std::map<std::string, std::string> concentration_reports(const fs::path& folder);
// What the post-processor writes for the risk reports ("*.rzk", any letter
// case) of the run folder: they are copied to a new folder of the scratch
// folder and `kaldo` runs there.
std::map<std::string, std::string> kaldo_reports_for(const fs::path& run_folder,
                                                     const TemporaryFolderNotEntered& scratch);

// Writes the water model's risk report for this run name into the folder,
// under the name "<name>.RZK": the water-model stand-in makes it in a new
// folder of the scratch folder.
void make_risk_report(const fs::path& folder, std::string_view run_name,
                      const TemporaryFolderNotEntered& scratch);

}  // namespace torva::e2e
