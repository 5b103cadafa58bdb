// The floor for the drivers' starting of programs on Windows: starts each
// command line of a file in turn the way the Windows kit does (a new console,
// hidden) and waits for its end with a plain WaitForSingleObject.
//
//   create_process_loop COMMAND-FILE
//
// Each line of the file is one command line; empty lines are passed over.
// Exits with status 1, naming the command, when one cannot be started.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: create_process_loop COMMAND-FILE\n", stderr);
    return 2;
  }
  std::vector<std::string> commands;
  std::ifstream in(argv[1], std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) commands.push_back(line);
  }
  for (std::string& command : commands) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    // The same retry of a passing ERROR_INTERNAL_ERROR as the kit makes.
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
      started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE,
                               CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                               &startup, &process) != 0;
      if (!started && GetLastError() != ERROR_INTERNAL_ERROR) break;
    }
    if (!started) {
      std::fprintf(stderr, "create_process_loop: cannot start %s\n", command.c_str());
      return 1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  return 0;
}
