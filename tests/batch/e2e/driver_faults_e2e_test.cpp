// sedarun and pelurun end to end with a fault put in their way: programs
// missing from the install folder, a water model that never writes its
// report, a run folder that is a file, scenario inputs whose names hold
// quotes, semicolons, dollar signs and non-ASCII bytes, and names outside
// the Windows ANSI code page. Each case shows the
// programs started (from the stand-ins' record file), what is made and what
// is kept in the run folder, and that the run folder's parent (the drivers'
// start folder) and the install folder are left as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/e2e_faults.h"
#include "tests/e2e/e2e_folders.h"
#include "tests/e2e/e2e_process.h"

namespace torva::e2e {
namespace {

using namespace std::chrono_literals;

enum class Driver { kSedarun, kPelurun };

// The blank-separated words of the text.
std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> list;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) list.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return list;
}

class DriverFaults : public ::testing::Test {
 protected:
  fs::path new_parent_folder() { return temp_.folder("parent-" + std::to_string(++folders_)); }
  // A new run folder "run" in a parent folder of its own.
  fs::path new_run_folder() {
    const fs::path folder = new_parent_folder() / "run";
    fs::create_directory(folder);
    return folder;
  }

  // Runs the driver from the run folder's parent with the run folder as
  // argument 1; its exit status.
  int run(Driver driver, const fs::path& run_folder) {
    const fs::path program = driver == Driver::kSedarun ? sedarun_program() : pelurun_program();
    return exit_status_of_run(program, {utf8_text(run_folder)}, run_folder.parent_path(), 120s,
                              stderr_file());
  }
  fs::path stderr_file() const { return temp_.path() / "driver stderr.txt"; }

  // The record line of a stand-in started for the scenario input RUN001.RUN
  // or S1.PDY in the run folder.
  static std::string started(const std::string& program, const fs::path& folder) {
    if (program == "VELMO") return record_line(program, {"RUN001.vlq", "RUN001.tqv"}, folder);
    if (program == "QZVSCR") return record_line(program, {"1", utf8_text(folder) + "\\"}, folder);
    return record_line(program, {}, folder);
  }

  // The record lines of pelurun's three tools, run for each of the inputs.
  static std::vector<std::string> pelu_tools_started(std::size_t inputs, const fs::path& folder) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < inputs; ++i) {
      for (const char* tool : {"QZVSCR", "GRANMOD_DBL", "QZVANN"}) {
        lines.push_back(started(tool, folder));
      }
    }
    return lines;
  }

  TemporaryFolderNotEntered temp_;
  int folders_ = 0;
};

// A program that the install folder lacks is not staged and cannot be
// started: the driver passes it over (the water model after three tries) and
// goes on; a copy left in the run folder by an earlier batch is used. A water
// model that never writes its report is started three times, then its run
// is passed over. The inputs and an earlier batch's risk report stay.
TEST_F(DriverFaults, MissingProgramsAndAWaterModelWithoutReport) {
  constexpr Driver kSeda = Driver::kSedarun;
  constexpr Driver kPelu = Driver::kPelurun;
  constexpr const char* kEverything =
      "SOLVARN.EXE VELMO.EXE QZVSCR.EXE GRANMOD_DBL.EXE QZVANN.EXE KALDO_SEDA.EXE KALDO_PELU.EXE "
      "VELMO.DAF NIMBA.DAF LACU404.JQV";
  const struct Case {
    const char* fault;
    Driver driver;
    const char* missing;       // taken out of the install folder
    const char* control;       // the stand-ins' control file
    bool earlier_water_model;  // the run folder holds VELMO.exe from an earlier batch
    const char* started;       // the stand-ins started, in order
    bool run_done;             // RUN001's reports took the run's name
    bool post_processor;       // the concentration reports were written
  } cases[] = {
      {"no water model", kSeda, "VELMO.EXE", "", false, "SOLVARN", false, true},
      {"an earlier batch's water model", kSeda, "VELMO.EXE", "", true, "SOLVARN VELMO", true, true},
      {"no post-processor", kSeda, "KALDO_SEDA.EXE", "", false, "SOLVARN VELMO", true, false},
      {"no report ever", kSeda, "", "VELMO never", false, "SOLVARN VELMO VELMO VELMO", false, true},
      {"no first PELU tool", kPelu, "QZVSCR.EXE", "", false, "GRANMOD_DBL QZVANN", false, true},
      {"nothing installed", kPelu, kEverything, "", false, "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    const InstallFolder install;
    for (const std::string& name : words(c.missing)) fs::remove(install.path() / name);
    const fs::path folder = new_run_folder();
    const std::string input = c.driver == Driver::kSedarun ? "RUN001.RUN" : "S1.PDY";
    write_file(folder / input, "scenario input\r\n");
    make_risk_report(folder, "OLD", temp_);
    if (*c.control != '\0') write_file(folder / "toolctl.txt", c.control);
    if (c.earlier_water_model) fs::copy_file(water_model_program(), folder / "VELMO.exe");
    const FolderSnapshot kept = snapshot(folder);
    const FolderSnapshot beside = snapshot(folder.parent_path(), folder);
    const FolderSnapshot installed = snapshot(install.path());

    EXPECT_EQ(run(c.driver, folder), 0);

    std::vector<std::string> expected;
    for (const std::string& program : words(c.started)) {
      expected.push_back(started(program, folder));
    }
    EXPECT_EQ(record_lines(folder), expected);
    const FolderSnapshot after = snapshot(folder);
    for (const auto& [name, entry] : kept) {
      EXPECT_TRUE(after.contains(name) && after.at(name) == entry) << name;
    }
    for (const char* extension : {".QZK", ".RZK", ".SZK"}) {
      EXPECT_EQ(after.contains(std::string("RUN001") + extension), c.run_done) << extension;
    }
    const auto reports = concentration_reports(folder);
    EXPECT_EQ(reports.contains("OLD_parent.txt"), c.post_processor);
    using Reports = std::map<std::string, std::string>;
    EXPECT_EQ(reports, c.post_processor ? kaldo_reports_for(folder, temp_) : Reports());
    EXPECT_EQ(snapshot_difference(snapshot(folder.parent_path(), folder), beside), "");
    EXPECT_EQ(snapshot_difference(snapshot(install.path()), installed), "");
    EXPECT_EQ(diagnostics_text(stderr_file()), "");
  }
}

// A run folder that is a file: nothing is copied into it or over it, and
// the driver stays in its start folder, as it does whenever the run folder
// cannot be entered. It lists the scenario inputs there, but none of the
// chain's programs is there to start (none could be staged), so the start
// folder, with its input and its risk report, is left as it was.
TEST_F(DriverFaults, RunFolderThatIsAFile) {
  const InstallFolder install;
  for (const Driver driver : {Driver::kSedarun, Driver::kPelurun}) {
    SCOPED_TRACE(driver == Driver::kSedarun ? "sedarun" : "pelurun");
    const fs::path start_folder = new_parent_folder();
    const fs::path file = start_folder / "run";
    write_file(file, "a file, not a folder\r\n");
    write_file(start_folder / (driver == Driver::kSedarun ? "RUN001.RUN" : "S1.PDY"), "input");
    make_risk_report(start_folder, "OLD", temp_);
    const FolderSnapshot before = snapshot(start_folder);
    const FolderSnapshot installed = snapshot(install.path());

    EXPECT_EQ(run(driver, file), 0);
    EXPECT_EQ(snapshot_difference(snapshot(start_folder), before), "");
    EXPECT_EQ(snapshot_difference(snapshot(install.path()), installed), "");
    EXPECT_EQ(diagnostics_text(stderr_file()), "");
  }
}

// Scenario inputs whose names hold quotes, semicolons, dollar signs and
// non-ASCII characters; a run's name R6 is their first six characters, whole
// ones (UTF-8), also where a byte count would end inside one. A double quote in R6
// opens a quoted part of the water model's command line, which its runtime
// takes out (Windows names take no double quote). Every run is done under
// its own R6 and the post-processor reads every one; the inputs stay whole.
TEST_F(DriverFaults, InputNamesWithQuotesAndOtherBytes) {
  const InstallFolder install;
  const struct Input {
    std::string name;                // UTF-8
    std::vector<std::string> words;  // the water model's words; empty: R6 + ".vlq", R6 + ".tqv"
  } inputs[] = {
      {"abcde" + utf8(u8"é") + ".RUN", {}},
#ifndef _WIN32
      {"q\"a b\";$x.RUN", {"qa b.vlq", "qa b.tqv"}},
#endif
      {utf8(u8"é$;ü'.RUN"), {}},
  };
  const fs::path folder = new_run_folder();
  for (const Input& input : inputs) write_file(folder / utf8_path(input.name), input.name);
  const FolderSnapshot beside = snapshot(folder.parent_path(), folder);

  EXPECT_EQ(run(Driver::kSedarun, folder), 0);

  std::vector<std::string> expected{record_line("SOLVARN", {}, folder)};
  for (const Input& input : inputs) {
    const std::string r6 = first_six_characters(input.name);
    expected.push_back(record_line(
        "VELMO", input.words.empty() ? std::vector{r6 + ".vlq", r6 + ".tqv"} : input.words,
        folder));
  }
  EXPECT_EQ(record_lines(folder), expected);
  const FolderSnapshot after = snapshot(folder);
  for (const Input& input : inputs) {
    EXPECT_TRUE(after.contains(input.name) && after.at(input.name) == input.name) << input.name;
    const std::string r6 = first_six_characters(input.name);
    for (const char* made : {".QZK", ".RZK", ".SZK", "_parent.txt", "_degradate1.txt"}) {
      EXPECT_TRUE(after.contains(r6 + made)) << r6 + made;
    }
  }
  const auto reports = concentration_reports(folder);
  EXPECT_EQ(reports.size(), std::size(inputs) * 2 + 1);
  EXPECT_EQ(reports, kaldo_reports_for(folder, temp_));
  EXPECT_EQ(snapshot_difference(snapshot(folder.parent_path(), folder), beside), "");
  EXPECT_EQ(diagnostics_text(stderr_file()), "");
}

// pelurun with inputs whose names hold quotes, blanks, dollar signs and
// non-ASCII bytes: each is listed and its tools run, no input copy (".qzv")
// is left after them, and the inputs stay whole.
TEST_F(DriverFaults, PeluInputNamesWithQuotesAndOtherBytes) {
  const InstallFolder install;
  const std::vector<std::string> inputs = {
#ifndef _WIN32
      "q\"uo te\".PDY",
      "\xff\xfe.PDY",
#endif
      utf8(u8"é$;ü' x.PDY"),
  };
  const fs::path folder = new_run_folder();
  for (const std::string& input : inputs) write_file(folder / utf8_path(input), input);
  const FolderSnapshot beside = snapshot(folder.parent_path(), folder);

  EXPECT_EQ(run(Driver::kPelurun, folder), 0);

  EXPECT_EQ(record_lines(folder), pelu_tools_started(inputs.size(), folder));
  const FolderSnapshot after = snapshot(folder);
  for (const std::string& input : inputs) {
    EXPECT_TRUE(after.contains(input) && after.at(input) == input) << input;
  }
  for (const auto& [name, entry] : after) EXPECT_FALSE(name.ends_with(".qzv")) << name;
  EXPECT_EQ(snapshot_difference(snapshot(folder.parent_path(), folder), beside), "");
  EXPECT_EQ(diagnostics_text(stderr_file()), "");
}

#ifndef _WIN32
// On POSIX a listed name may hold what Windows would read as a path: a
// backslash, a drive "C:", "..\" and a whole absolute path. Such a name is
// an entry of the run folder like any other: every file made from it is
// made there under its own name, and nothing outside the run folder (its
// parent, the subfolders it holds, the drive root C:) changes. In sedarun a
// run's name R6 is the first six characters of the input's name.
struct ListedName {
  const char* what;
  std::string input;
};

// Folders that the names would reach as paths: "sub" and "x" in the run
// folder, "outside" beside it.
fs::path new_run_folder_with_subfolders(const fs::path& parent) {
  const fs::path folder = parent / "run";
  fs::create_directories(folder / "sub");
  fs::create_directories(folder / "x");
  fs::create_directories(parent / "outside");
  return folder;
}

// What the parent folder holds, less the plain files directly in its run
// folder "run".
FolderSnapshot beyond_the_run_files(const fs::path& parent) {
  FolderSnapshot entries = snapshot(parent);
  std::erase_if(entries, [](const auto& entry) {
    const std::string& path = entry.first;
    return path.starts_with("run/") && path.find('/', 4) == std::string::npos &&
           entry.second != "<folder>";
  });
  return entries;
}

// The Windows form of a POSIX path: every slash a backslash.
std::string with_backslashes(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

TEST_F(DriverFaults, SedaListedNamesThatSpellPathsStayInTheRunFolder) {
  const InstallFolder install;
  const fs::path drive_root = install.path().parent_path().parent_path();
  const fs::path folder = new_run_folder_with_subfolders(new_parent_folder());
  const std::vector<ListedName> names = {
      // in listing order
      {"a drive", "C:x.RUN"},
      {"a backslash", "sub\\AB.RUN"},
      {"a parent folder", "x\\..\\y.RUN"},
      {"an absolute path", utf8(u8"\\tmp\\ζ.RUN")},
  };
  for (const ListedName& name : names) write_file(folder / name.input, name.input);
  const FolderSnapshot before = beyond_the_run_files(folder.parent_path());
  const FolderSnapshot drive = snapshot(drive_root);
  const fs::path absolute_r6 = utf8_path(utf8(u8"/tmp/ζ"));

  EXPECT_EQ(run(Driver::kSedarun, folder), 0);

  const FolderSnapshot after = snapshot(folder);
  std::vector<std::string> expected{record_line("SOLVARN", {}, folder)};
  for (const ListedName& name : names) {
    SCOPED_TRACE(name.what);
    const std::string r6 = first_six_characters(name.input);
    expected.push_back(record_line("VELMO", {r6 + ".vlq", r6 + ".tqv"}, folder));
    EXPECT_TRUE(after.contains(name.input) && after.at(name.input) == name.input);
    for (const char* made : {".QZK", ".RZK", ".SZK", "_parent.txt", "_degradate1.txt"}) {
      EXPECT_TRUE(after.contains(r6 + made)) << r6 + made;
    }
  }
  EXPECT_EQ(record_lines(folder), expected);
  EXPECT_EQ(concentration_reports(folder), kaldo_reports_for(folder, temp_));
  // Everything beside the run's own files is as it was: the subfolders, the
  // run folder's parent and the drive root.
  EXPECT_EQ(snapshot_difference(beyond_the_run_files(folder.parent_path()), before), "");
  EXPECT_EQ(snapshot_difference(snapshot(drive_root), drive), "");
  for (const char* extension : {".QZK", ".RZK", ".SZK"}) {
    fs::path stray = absolute_r6;
    stray += extension;
    EXPECT_FALSE(fs::exists(stray)) << stray;
  }
  EXPECT_EQ(diagnostics_text(stderr_file()), "");
}

// pelurun copies each input to its name less the extension + ".qzv" and
// deletes the copies after the tools. Files lie where each name leads when
// it is read as a path: an input there would be copied over the ".qzv" file
// beside it ("V.qzv" in "outside", "AB.qzv" in "sub") or to a new one.
TEST_F(DriverFaults, PeluListedNamesThatSpellPathsStayInTheRunFolder) {
  const InstallFolder install;
  const fs::path drive_root = install.path().parent_path().parent_path();
  const fs::path parent = new_parent_folder();
  const fs::path folder = new_run_folder_with_subfolders(parent);
  write_file(parent / "outside" / "V.qzv", "kept beside the run folder");
  write_file(folder / "sub" / "AB.qzv", "kept in a subfolder");
  for (const fs::path& path : {parent / "outside" / "V.PDY", folder / "sub" / "AB.PDY",
                               drive_root / "x.PDY", parent / "W.PDY"}) {
    write_file(path, "not the input");
  }
  const std::vector<ListedName> names = {
      {"a backslash", "sub\\AB.PDY"},
      {"a drive", "C:x.PDY"},
      {"a parent folder", "sub\\..\\..\\W.PDY"},
      {"an absolute path", with_backslashes(utf8_text(parent / "outside" / "V.PDY"))},
  };
  for (const ListedName& name : names) write_file(folder / utf8_path(name.input), name.input);
  const FolderSnapshot before = beyond_the_run_files(parent);
  const FolderSnapshot drive = snapshot(drive_root);

  EXPECT_EQ(run(Driver::kPelurun, folder), 0);

  EXPECT_EQ(record_lines(folder), pelu_tools_started(names.size(), folder));
  const FolderSnapshot after = snapshot(folder);
  for (const ListedName& name : names) {
    SCOPED_TRACE(name.what);
    EXPECT_TRUE(after.contains(name.input) && after.at(name.input) == name.input);
  }
  for (const std::string& name : file_names(folder)) EXPECT_FALSE(name.ends_with(".qzv")) << name;
  EXPECT_EQ(snapshot_difference(beyond_the_run_files(parent), before), "");
  EXPECT_EQ(snapshot_difference(snapshot(drive_root), drive), "");
  EXPECT_EQ(diagnostics_text(stderr_file()), "");
}
#endif

// Names in Cyrillic, CJK and Latin-1 letters, most of them outside any one
// ANSI code page of Windows: a run folder, scenario inputs and a risk report
// left by an earlier batch. A run's name R6 is its input's first six
// characters, whole ones on both platforms, so that a batch leaves the same
// names on each: "Прогон", "模拟运行结果" and "Größte" (the UTF-8 bytes of
// the first six characters are 12, 18 and 8).
const std::string kCyrillic = utf8(u8"Прогон");
const std::string kCjk = utf8(u8"模拟运行结果");
const std::string kLatin1 = utf8(u8"Größte");
const std::string kEarlierRun = utf8(u8"Ёлка 森林 café");
const std::string kRunFolderName = utf8(u8"Папка-中文-été");

// sedarun lists the inputs in the order of their UTF-8 bytes, runs each
// under its R6 and renames the water model's reports to it; the
// post-processor writes every run's reports, and the earlier batch's, under
// their names.
TEST_F(DriverFaults, SedaNamesOutsideTheAnsiCodePage) {
  const InstallFolder install;
  const fs::path folder = new_parent_folder() / utf8_path(kRunFolderName);
  fs::create_directory(folder);
  const std::vector<std::string> runs = {kLatin1, kCyrillic, kCjk};  // in listing order
  for (const std::string& run : runs) write_file(folder / utf8_path(run + ".RUN"), run);
  make_risk_report(folder, kEarlierRun, temp_);
  const FolderSnapshot beside = snapshot(folder.parent_path(), folder);

  EXPECT_EQ(run(Driver::kSedarun, folder), 0);

  std::vector<std::string> expected{record_line("SOLVARN", {}, folder)};
  for (const std::string& run : runs) {
    const std::string r6 = first_six_characters(run + ".RUN");
    expected.push_back(record_line("VELMO", {r6 + ".vlq", r6 + ".tqv"}, folder));
  }
  EXPECT_EQ(record_lines(folder), expected);
  const FolderSnapshot after = snapshot(folder);
  for (const std::string& run : runs) {
    EXPECT_TRUE(after.contains(run + ".RUN") && after.at(run + ".RUN") == run) << run;
    const std::string r6 = first_six_characters(run + ".RUN");
    for (const char* made : {".QZK", ".SZK", "_parent.txt", "_degradate1.txt"}) {
      EXPECT_TRUE(after.contains(r6 + made)) << r6 + made;
    }
    const fs::path fresh = temp_.folder("fresh " + std::to_string(++folders_));
    make_risk_report(fresh, r6, temp_);
    EXPECT_TRUE(after.contains(r6 + ".RZK") &&
                after.at(r6 + ".RZK") == read_file(fresh / utf8_path(r6 + ".RZK")))
        << r6;
  }
  const auto reports = concentration_reports(folder);
  EXPECT_TRUE(reports.contains(kEarlierRun + "_parent.txt"));
  EXPECT_EQ(reports.size(), (runs.size() + 1) * 2 + 1);
  EXPECT_EQ(reports, kaldo_reports_for(folder, temp_));
  EXPECT_EQ(snapshot_difference(snapshot(folder.parent_path(), folder), beside), "");
  EXPECT_EQ(diagnostics_text(stderr_file()), "");
}

// pelurun stages into the run folder, runs the tools once per input with the
// run folder on the first tool's command line, deletes every input copy and
// leaves the inputs; the post-processor writes the earlier batch's reports.
TEST_F(DriverFaults, PeluNamesOutsideTheAnsiCodePage) {
  const InstallFolder install;
  const fs::path folder = new_parent_folder() / utf8_path(kRunFolderName);
  fs::create_directory(folder);
  const std::vector<std::string> inputs = {kCyrillic + ".PDY", kCjk + ".PDY", kLatin1 + ".PDY"};
  for (const std::string& input : inputs) write_file(folder / utf8_path(input), input);
  make_risk_report(folder, kEarlierRun, temp_);
  const FolderSnapshot beside = snapshot(folder.parent_path(), folder);

  EXPECT_EQ(run(Driver::kPelurun, folder), 0);

  EXPECT_EQ(record_lines(folder), pelu_tools_started(inputs.size(), folder));
  std::vector<std::string> left = inputs;
  for (const char* name : {".RZK", "_parent.txt", "_degradate1.txt"}) {
    left.push_back(kEarlierRun + name);
  }
  for (const char* name : {"velmo.exe", "velmo.daf", "nimba.daf", "granmod_dbl.exe", "qzvscr.exe",
                           "qzvann.exe", "kaldo_PELU.exe", "LACU404.JQV", "debug", "toolrun.log"}) {
    left.push_back(name);
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(file_names(folder), left);
  for (const std::string& input : inputs) {
    EXPECT_EQ(read_file(folder / utf8_path(input)), input) << input;
  }
  EXPECT_EQ(concentration_reports(folder), kaldo_reports_for(folder, temp_));
  EXPECT_EQ(snapshot_difference(snapshot(folder.parent_path(), folder), beside), "");
  EXPECT_EQ(diagnostics_text(stderr_file()), "");
}

}  // namespace
}  // namespace torva::e2e
