// The kit on Windows, on the system's own calls. See kit.h for what each
// operation promises.
#include <windows.h>

#include <string>

#include "kit/kit.h"
#include "kit/trailing_blanks.h"
#include "kit/win32/win32_error.h"

namespace torva::kit {
namespace {

// The longest path the kit hands to the system's ANSI calls; a longer one
// fails cleanly with kErrorNameTooLong instead of reaching a fixed buffer.
constexpr std::size_t kMaxPath = MAX_PATH - 1;

class Win32Kit final : public Kit {
 public:
  Win32Kit() = default;
  Win32Kit(const Win32Kit&) = delete;
  Win32Kit& operator=(const Win32Kit&) = delete;
  ~Win32Kit() override {
    if (trace_file_ != INVALID_HANDLE_VALUE) CloseHandle(trace_file_);
  }

  void initialise() override {}
  bool open_root_window(std::string_view) override { return true; }
  void close_root_window() override {}
  std::string argument(int) override { return {}; }
  std::vector<std::string> list_files(std::string_view pattern) override;
  void copy_file(std::string_view, std::string_view) override { record_error(kErrorOther); }
  void change_dir(std::string_view) override { record_error(kErrorOther); }
  void run_command(std::string_view, unsigned) override { record_error(kErrorOther); }
  void delete_files(std::string_view) override { record_error(kErrorOther); }
  bool file_exists(std::string_view) override { return false; }
  void rename_file(std::string_view, std::string_view, RenameMode) override {
    record_error(kErrorOther);
  }
  void message_box(Icon icon, std::string_view text, std::string_view caption) override;
  void trace_line(std::string_view line) override;

 private:
  // The name without trailing blanks, or nothing (and kErrorNameTooLong
  // recorded) when it is longer than the system's calls take.
  bool fits(std::string_view name) {
    if (name.size() <= kMaxPath) return true;
    record_error(kErrorNameTooLong);
    return false;
  }
  void fail() { record_error(win32::last_error()); }

  bool trace_tried_ = false;
  HANDLE trace_file_ = INVALID_HANDLE_VALUE;
};

std::vector<std::string> Win32Kit::list_files(std::string_view pattern) {
  const std::string mask(without_trailing_blanks(pattern));
  std::vector<std::string> names;
  if (!fits(mask)) return names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(mask.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    if (GetLastError() != ERROR_FILE_NOT_FOUND) fail();
    return names;
  }
  do {
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN)) == 0) {
      names.emplace_back(found.cFileName);
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

void Win32Kit::message_box(Icon icon, std::string_view text, std::string_view caption) {
  const std::string body(without_trailing_blanks(text));
  const std::string title(without_trailing_blanks(caption));
  const UINT symbol = icon == Icon::kExclamation ? MB_ICONEXCLAMATION : MB_ICONINFORMATION;
  if (MessageBoxA(nullptr, body.c_str(), title.c_str(), MB_OK | symbol) == 0) fail();
}

// Other processes may read the trace file while it is open, but not write it.
void Win32Kit::trace_line(std::string_view line) {
  if (!trace_tried_) {
    trace_tried_ = true;
    for (const char* name : {"debug", "debug.txt", "debug.dat"}) {
      trace_file_ = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
      if (trace_file_ != INVALID_HANDLE_VALUE) break;
      fail();
    }
  }
  if (trace_file_ == INVALID_HANDLE_VALUE) return;
  std::string out(line);
  out += "\r\n";
  DWORD written = 0;
  if (!WriteFile(trace_file_, out.data(), static_cast<DWORD>(out.size()), &written, nullptr)) {
    fail();
  }
}

}  // namespace

std::unique_ptr<Kit> make_platform_kit() { return std::make_unique<Win32Kit>(); }

}  // namespace torva::kit
