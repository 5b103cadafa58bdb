/*
 * Helpers for the kit's tests: each test gets a fresh randomly named folder under the system
 * temporary folder, made current by TemporaryCurrentFolder and removed with its contents at the
 * end. Small functions read and write whole files in binary, change permission bits or the Win32
 * hidden attribute, find the test program's folder and check for visible windows. On POSIX,
 * StdinFromNullDevice points standard input at the null device and restores it afterwards.
 */
#include "tests/kit/test_folder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace torva::kit::test {

namespace fs = std::filesystem;

fs::path new_temporary_folder(std::string_view prefix) {
  std::random_device random;
  // create_directory returns false when the name is taken, so the loop draws another number until
  // a new folder is made.
  for (;;) {
    fs::path path = fs::temp_directory_path() / (std::string(prefix) + std::to_string(random()));
    if (fs::create_directory(path)) return fs::canonical(path);
  }
}

TemporaryCurrentFolder::TemporaryCurrentFolder()
    : previous_(fs::current_path()), path_(new_temporary_folder("torva-kit-")) {
  fs::current_path(path_);
}

TemporaryCurrentFolder::~TemporaryCurrentFolder() {
  // Every call below takes the error_code overload, so the destructor never throws.
  std::error_code ignored;
  fs::current_path(previous_, ignored);
  for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
    // Adding owner write to each entry lets remove_all delete read-only files too.
    fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, ignored);
}

fs::path utf8_path(std::string_view name) {
  return fs::path(std::u8string(name.begin(), name.end()));
}

void write_file(const fs::path& path, std::string_view contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void make_hidden([[maybe_unused]] const fs::path& path) {
#ifdef _WIN32
  SetFileAttributesW(path.c_str(), GetFileAttributesW(path.c_str()) | FILE_ATTRIBUTE_HIDDEN);
#endif
}

void make_read_only(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

void make_executable(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_exec, fs::perm_options::add);
}

fs::path own_folder() {
#ifdef _WIN32
  char name[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, name, MAX_PATH);
  return fs::path(std::string(name, length)).parent_path();
#else
  return fs::canonical("/proc/self/exe").parent_path();
#endif
}

bool no_visible_window_titled([[maybe_unused]] const char* title) {
#ifdef _WIN32
  const HWND window = FindWindowA(nullptr, title);
  return window == nullptr || !IsWindowVisible(window);
#else
  return true;
#endif
}

#ifndef _WIN32
// saved_ keeps a duplicate of the original standard input for the destructor to restore.
StdinFromNullDevice::StdinFromNullDevice() : saved_(dup(STDIN_FILENO)) {
  const int null = open("/dev/null", O_RDONLY);
  dup2(null, STDIN_FILENO);
  // After dup2, descriptor 0 holds the null device by itself, so the extra descriptor can go.
  close(null);
}

StdinFromNullDevice::~StdinFromNullDevice() {
  dup2(saved_, STDIN_FILENO);
  close(saved_);
}
#endif

}  // namespace torva::kit::test
