// Writes COUNT risk reports of CHEMICALS chemicals and YEARS years into
// FOLDER, named RUN00001.RZK and so on: the input of the post-processor's
// throughput benchmark.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/water_model_reports.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_risk_reports FOLDER COUNT CHEMICALS YEARS\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const int count = std::atoi(argv[2]);
  const int chemicals = std::atoi(argv[3]);
  const int years = std::atoi(argv[4]);
  std::filesystem::create_directories(folder);
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "RUN%05d", i);
    std::ofstream out(folder / (std::string(name) + ".RZK"), std::ios::binary);
    out << torva::tools::risk_report_text(name, chemicals, years);
    if (!out) {
      std::fprintf(stderr, "make_risk_reports: cannot write %s.RZK in %s\n", name, argv[1]);
      return 1;
    }
  }
  return 0;
}
