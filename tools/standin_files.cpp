#include "tools/standin_files.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/ascii_letter_case.h"

namespace torva::tools {

std::string utf8_text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

namespace {

// The name of the folder's entry (a file, or a folder that then blocks the
// write) that `name` denotes when letter case is ignored; `name` itself when
// there is none.
std::filesystem::path existing_name(std::string_view name) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
    const std::filesystem::path found = entry.path().filename();
    if (same_ignoring_case(utf8_text(found), name)) return found;
  }
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

}  // namespace

bool write_file_ignoring_case(std::string_view name, std::string_view content) {
  std::ofstream out(existing_name(name), std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  if (!out) {
    std::error_code error;
    std::cerr << "cannot write " << name << " in "
              << utf8_text(std::filesystem::current_path(error))
              << ": the folder refuses new files, or a folder or locked file has that name\n";
    return false;
  }
  return true;
}

}  // namespace torva::tools
