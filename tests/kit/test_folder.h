// Test support for the kit's tests: a temporary current folder and small
// file helpers, the only platform-specific code of the tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/names/utf8_literal.h"

namespace torva::kit::test {

// A new empty folder under the system's temporary folder, named prefix and
// a random number, in its canonical form.
std::filesystem::path new_temporary_folder(std::string_view prefix);

// A new empty folder that is the current folder for the object's lifetime;
// the folder that was current before comes back and the folder is removed
// with everything in it (read-only files included) at the end.
class TemporaryCurrentFolder {
 public:
  TemporaryCurrentFolder();
  ~TemporaryCurrentFolder();
  TemporaryCurrentFolder(const TemporaryCurrentFolder&) = delete;
  TemporaryCurrentFolder& operator=(const TemporaryCurrentFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// A text given as a u8 literal, as the UTF-8 bytes of a std::string (the
// names' test support); and a name given in UTF-8, as a path (on every
// platform).
using names::test::utf8;
std::filesystem::path utf8_path(std::string_view name);

void write_file(const std::filesystem::path& path, std::string_view contents);
// The whole file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// Gives the file the platform's hidden mark: on Win32 the hidden attribute;
// on POSIX a name beginning with "." is hidden already.
void make_hidden(const std::filesystem::path& path);
// Makes the file read-only (write bits or the read-only attribute cleared).
void make_read_only(const std::filesystem::path& path);

// Lets the owner run the file as a program (POSIX; nothing on Win32).
void make_executable(const std::filesystem::path& path);

// The folder of the running test program.
std::filesystem::path own_folder();

// True when no visible top-level window has this title (always on POSIX).
bool no_visible_window_titled(const char* title);

#ifndef _WIN32
// Standard input comes from the null device for the object's lifetime, so
// that nothing waits for a person.
class StdinFromNullDevice {
 public:
  StdinFromNullDevice();
  ~StdinFromNullDevice();
  StdinFromNullDevice(const StdinFromNullDevice&) = delete;
  StdinFromNullDevice& operator=(const StdinFromNullDevice&) = delete;

 private:
  int saved_;
};
#endif

}  // namespace torva::kit::test
