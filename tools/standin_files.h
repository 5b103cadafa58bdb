// Writing the files that the stand-ins leave in their current folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace torva::tools {

// The path as UTF-8 text, on every platform.
std::string utf8_text(const std::filesystem::path& path);

// Writes `content` as the whole file `name` in the current folder. When the
// folder already holds a file whose name differs from `name` only in letter
// case, that file is replaced under its own name, as a file system that
// ignores letter case does; so on every platform a program's output exists
// once, whatever case an earlier run left. Returns false, with a message on
// the standard error stream, when the file cannot be written.
bool write_file_ignoring_case(std::string_view name, std::string_view content);

}  // namespace torva::tools
