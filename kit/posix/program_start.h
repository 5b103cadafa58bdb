// Starting a program on POSIX the way Windows starts one from a command
// line: the first word names the program, sought in a fixed order of folders.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace torva::kit::posix {

struct FoundProgram {
  std::string path;  // empty when not found
  int error = 0;     // errno when not found
};

// The program file that a command's first word names: ".exe" is added when
// the word's last part has no dot. A word with a folder part is a path (kit
// name rules); a bare name is sought, letter case ignored and an exact match
// preferred, in the folder of the running program file, then in the current
// folder, then in the folders of PATH. The first plain file found is taken.
FoundProgram find_program(std::string_view word);

// Starts the program file with these argv words, the caller's environment
// and current folder, and no descriptor of the caller but the standard
// streams, which come from the null device when hidden. Never through a
// shell. Returns 0 and the process id, or the errno of the failure (a file
// that is no program gives ENOEXEC or EACCES).
int start_program(const std::string& path, const std::vector<std::string>& argv, bool hidden,
                  pid_t* pid);

// Waits, without polling, until the process has ended.
void wait_for_end(pid_t pid);

}  // namespace torva::kit::posix
