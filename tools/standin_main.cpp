// Entry point of one stand-in program; TORVA_STANDIN_NAME names it.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/standin_run.h"

#ifdef _WIN32
// The wide entry point takes the arguments as the starting program gave them,
// so that characters outside the system code page reach the record intact.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    try {
      const std::u8string word = std::filesystem::path(argv[i]).u8string();
      args.emplace_back(word.begin(), word.end());
    } catch (const std::exception&) {
      args.emplace_back("?");
    }
  }
  return torva::tools::run_standin(TORVA_STANDIN_NAME, args);
}
#else
int main(int argc, char** argv) {
  return torva::tools::run_standin(TORVA_STANDIN_NAME,
                                   std::vector<std::string>(argv + 1, argv + argc));
}
#endif
