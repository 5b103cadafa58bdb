// A program for the kit's tests to start. It writes how it was started to
// "probe.txt" in its current folder: the folder, each argv word, each
// argument as the kit reads it, and whether its console is shown. It
// writes only after a pause and puts the file in place in one step, so that
// a caller that returns before the program has ended finds no file.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "kit/kit.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// "shown" or "hidden": on Windows whether the program's console window is
// visible; on POSIX, where a hidden console means standard streams on the
// null device, whether standard output is elsewhere.
std::string console() {
#ifdef _WIN32
  const HWND window = GetConsoleWindow();
  return window != nullptr && IsWindowVisible(window) ? "shown" : "hidden";
#else
  struct stat out;
  struct stat null;
  const bool to_null = fstat(STDOUT_FILENO, &out) == 0 && stat("/dev/null", &null) == 0 &&
                       S_ISCHR(out.st_mode) && out.st_rdev == null.st_rdev;
  return to_null ? "hidden" : "shown";
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::string report = "folder " + std::filesystem::current_path().string() + "\n";
  for (int i = 1; i < argc; ++i) report += "argv [" + std::string(argv[i]) + "]\n";
  const auto kit = torva::kit::make_platform_kit();
  for (int i = 1; i < argc; ++i) report += "kit [" + kit->argument(i) + "]\n";
  report += "console " + console() + "\n";
  {
    std::ofstream out("probe.part", std::ios::binary | std::ios::trunc);
    out << report;
  }
  std::filesystem::rename("probe.part", "probe.txt");
  return 0;
}
