// Times the platform layer's listing with the drivers' sort, and the start
// of a program that exits at once, on the real platform.
//
//   kit_bench listing FOLDER RUNS    list "*.RUN" of FOLDER RUNS times
//   kit_bench start FOLDER COUNT     start "noop" COUNT times from FOLDER
//
// Prints the median (listing) or the mean per start, in milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "batch/frame.h"
#include "kit/kit.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: kit_bench listing|start FOLDER COUNT\n");
    return 2;
  }
  const std::string mode = argv[1];
  const int count = std::atoi(argv[3]);
  std::filesystem::current_path(argv[2]);
  auto kit = torva::kit::make_platform_kit();

  if (mode == "listing") {
    std::vector<double> times;
    std::size_t names = 0;
    for (int i = 0; i < count; ++i) {
      const auto start = Clock::now();
      names = torva::batch::list_inputs(*kit, "*.RUN").size();
      times.push_back(ms_since(start));
    }
    std::sort(times.begin(), times.end());
    std::printf("%zu %.3f\n", names, times[times.size() / 2]);
  } else if (mode == "start") {
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
      kit->run_command("noop", torva::kit::kConsoleHidden | torva::kit::kWaitForEnd);
    }
    std::printf("%.3f\n", ms_since(start) / count);
  } else {
    std::fprintf(stderr, "kit_bench: unknown mode %s\n", mode.c_str());
    return 2;
  }
  return 0;
}
