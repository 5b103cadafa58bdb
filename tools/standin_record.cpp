/*
 * Appends one line per start to the record file, then counts this program's starts in it.
 * append_record closes the file after appending and rereads it whole, so the count includes this
 * start. Lines count when their text before the first blank equals the name exactly, letter case
 * included. For example, a file holding "VELMO …", "SOLVARN …" and "VELMO …" after the append
 * gives 2.
 */
#include "tools/standin_record.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/standin_files.h"

namespace torva::tools {

std::string record_line(std::string_view name, std::span<const std::string> args,
                        std::string_view folder) {
  std::string line(name);
  for (const std::string& word : args) {
    line += " [";
    line += word;
    line += ']';
  }
  line += " in [";
  line += folder;
  line += ']';
  return line;
}

std::string current_folder_text() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  if (error) return "?";
  return utf8_text(folder);
}

int append_record(std::string_view name, std::span<const std::string> args) {
  {
    std::ofstream out(std::string(kRecordFile), std::ios::binary | std::ios::app);
    out << record_line(name, args, current_folder_text()) << '\n';
    out.close();
    // Nothing is read on failure; 0 is below any start number, so a start with fail set to 1 or
    // more is treated as failing.
    if (!out) return 0;
  }
  std::ifstream in(std::string(kRecordFile), std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  int starts = 0;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + begin, end - begin);
    if (line.substr(0, line.find(' ')) == name) ++starts;
    begin = end + 1;
  }
  return starts;
}

}  // namespace torva::tools
