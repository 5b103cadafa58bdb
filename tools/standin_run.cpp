#include "tools/standin_run.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "tools/ascii_letter_case.h"
#include "tools/standin_control.h"
#include "tools/standin_files.h"
#include "tools/standin_record.h"
#include "tools/water_model_reports.h"

namespace torva::tools {

namespace {

std::string joined(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& word : args) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

// Side files in the letter case opposite to the driver's deletion patterns,
// so that they show the patterns matching without regard to case: the first
// stage model's "*.sil", "*.V2T", "*.eec", "*.WRN", the water model's "*.err"
// and "*.wrn", and the PELU tools' "C1*.*", "C2*.*", "C3*.*" (one name
// without a dot) and "*.qzv".
std::vector<std::string> side_file_names(std::string_view name) {
  if (name == "SOLVARN") return {"solvarn.SIL", "solvarn.v2t", "solvarn.EEC", "solvarn.wrn"};
  if (name == "VELMO") return {"velmo.ERR", "velmo.WRN"};
  const std::string tag = lower_case(name);
  return {"C1" + tag + ".out", "c2" + tag + ".out", "C3" + std::string(name), tag + ".QZV"};
}

void write_side_files(std::string_view name) {
  for (const std::string& file : side_file_names(name)) {
    write_file_ignoring_case(file, std::string("side file of ") + std::string(name) + "\r\n");
  }
}

struct ReportNames {
  std::string_view report, risk, ecotox;
};

ReportNames report_names(NameCase name_case) {
  switch (name_case) {
    case NameCase::kUpper:
      return {"REPORT.QZK", "ECORISKC.QZK", "ECOTOXC.QZK"};
    case NameCase::kMixed:
      return {"Report.Qzk", "EcoRiskC.qzk", "EcoToxC.QZK"};
    case NameCase::kLower:
      break;
  }
  return {"report.qzk", "ecoriskc.qzk", "ecotoxc.qzk"};
}

// The water model: its risk and ecotoxicity reports, then "report.qzk", whose
// presence tells the driver that the run has finished.
int run_water_model(const std::vector<std::string>& args, const Control& control, int start) {
  if (control.never || start <= control.fail_first) {
    std::cerr << "VELMO: ended without a report, as " << kControlFile << " asks\n";
    return 1;
  }
  const std::string run = water_model_run_name(args);
  const ReportNames names = report_names(control.name_case);
  const bool written =
      write_file_ignoring_case(names.risk,
                               risk_report_text(run, control.chemicals, control.years)) &&
      write_file_ignoring_case(names.ecotox, ecotox_report_text(run, control.chemicals)) &&
      write_file_ignoring_case(
          names.report, run_report_text(run, joined(args), control.chemicals, control.years));
  return written ? 0 : 1;
}

}  // namespace

std::string water_model_run_name(const std::vector<std::string>& args) {
  const std::string words = joined(args);
  return words.substr(0, words.find(".vlq"));
}

int run_standin(std::string_view name, const std::vector<std::string>& args) {
  const int start = append_record(name, args);
  const Control control = read_control(name, std::cerr);
  if (control.sleep_ms > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(control.sleep_ms));
  if (control.side_files) write_side_files(name);
  if (name == "VELMO") return run_water_model(args, control, start);
  return 0;
}

}  // namespace torva::tools
