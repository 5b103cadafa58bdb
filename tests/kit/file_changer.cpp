// A program for the kit's tests that changes names in its current folder and
// exits at once, so that a test can see whether the kit notices changes made
// by a program it started:
//   file_changer create NAME | remove NAME | rename FROM TO
#include <filesystem>
#include <fstream>
#include <string_view>

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const std::string_view action = argc > 2 ? argv[1] : "";
  std::error_code error;
  if (action == "create") {
    std::ofstream(argv[2], std::ios::binary) << "created";
  } else if (action == "remove") {
    fs::remove(argv[2], error);
  } else if (action == "rename" && argc > 3) {
    fs::rename(argv[2], argv[3], error);
  } else {
    return 2;
  }
  return error ? 1 : 0;
}
