// The kit on Windows, on the system's own calls. See kit.h for what each
// operation promises.
#include <windows.h>

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/command_line_words.h"
#include "kit/kit.h"
#include "kit/win32/win32_error.h"
#include "kit/win32/win32_names.h"
#include "kit/win32/win32_process.h"
#include "names/name_field.h"
#include "names/name_pattern.h"
#include "names/trailing_blanks.h"

namespace torva::kit {

using names::fixed_width_field;
using names::matches_any;
using names::name_matches;
using names::without_trailing_blanks;

namespace {

// The longest path, in UTF-16 code units, that the kit hands to the system's
// calls; a longer one fails cleanly with kErrorNameTooLong instead of
// reaching a fixed buffer.
constexpr std::size_t kMaxPath = MAX_PATH - 1;

constexpr const char* kRootWindowClass = "TorvaRootWindow";

struct FileIdentity {
  DWORD volume = 0;
  DWORD index_high = 0;
  DWORD index_low = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file or folder of that name: its volume serial number
// and file index, which two spellings of one file share. False when there is
// none or the system cannot say.
bool identify(const std::string& name, FileIdentity* identity) {
  HANDLE file = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  if (known) *identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  return known;
}

// The system's text for an error code, without its line end.
std::string system_text(DWORD code) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string result =
      length == 0 ? "system error " + std::to_string(code) : std::string(text, length);
  if (text != nullptr) LocalFree(text);
  while (!result.empty() &&
         (result.back() == '\n' || result.back() == '\r' || result.back() == ' ')) {
    result.pop_back();
  }
  return result;
}

class Win32Kit final : public Kit {
 public:
  Win32Kit() = default;
  Win32Kit(const Win32Kit&) = delete;
  Win32Kit& operator=(const Win32Kit&) = delete;
  ~Win32Kit() override {
    if (root_ != nullptr) DestroyWindow(root_);
    if (trace_file_ != INVALID_HANDLE_VALUE) CloseHandle(trace_file_);
  }

  void initialise() override {}
  bool open_root_window(std::string_view title) override;
  void close_root_window() override;
  std::string argument(int n) override;
  std::vector<std::string> list_files(std::string_view pattern) override;
  void copy_file(std::string_view from, std::string_view to) override;
  void copy_file(Path from, Path to) override;
  void change_dir(std::string_view path) override;
  void run_command(std::string_view command_line, unsigned flags) override;
  void delete_files(std::string_view pattern,
                    std::span<const std::string_view> spared = {}) override;
  bool file_exists(std::string_view name) override;
  std::vector<std::string> entry_names() override;
  bool read_only_file(std::string_view name) override;
  void rename_file(std::string_view from, std::string_view to, RenameMode mode) override;
  void message_box(Icon icon, std::string_view text, std::string_view caption) override;
  void trace_line(std::string_view line) override;

 private:
  // True when the name fits the system's calls; otherwise records
  // kErrorNameTooLong.
  bool fits(std::string_view name) {
    if (win32::system_length(name) <= kMaxPath) return true;
    record_error(kErrorNameTooLong);
    return false;
  }
  void fail() { record_error(win32::last_error()); }
  // True when the name can be an entry of the current folder: it holds no
  // folder separator or drive colon (no listed name holds one); otherwise
  // records kErrorNotFound.
  bool names_an_entry(std::string_view name) {
    if (name.find_first_of("\\/:") == std::string_view::npos) return true;
    record_error(kErrorNotFound);
    return false;
  }
  void copy_between(const std::string& source, const std::string& target);
  // The system's folder search for the mask, in its order (nothing when
  // nothing matches). False when the search could not begin for another
  // reason than finding nothing, with the error recorded.
  bool search(const std::string& mask, std::vector<win32::FoundEntry>* found);
  // The entries of that search whose long names match the mask by the
  // program's pattern rule (names/name_pattern.h). The system's search also
  // matches the 8.3 short name that it keeps for a long name ("*.err" finds
  // "model.errata" as "MODEL~1.ERR"), which must never select a file.
  bool search_long_names(const std::string& mask, std::vector<win32::FoundEntry>* matches);

  HWND root_ = nullptr;
  bool trace_tried_ = false;
  HANDLE trace_file_ = INVALID_HANDLE_VALUE;
};

// The window is centred and takes 80 % of the screen each way, and it is
// never shown: nothing of the drivers appears on screen.
bool Win32Kit::open_root_window(std::string_view title) {
  const std::string caption(without_trailing_blanks(title));
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA window_class{};
  window_class.lpfnWndProc = DefWindowProcA;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = kRootWindowClass;
  RegisterClassA(&window_class);  // a class left by an earlier window is used again

  const int screen_width = GetSystemMetrics(SM_CXSCREEN);
  const int screen_height = GetSystemMetrics(SM_CYSCREEN);
  const int width = screen_width * 4 / 5;
  const int height = screen_height * 4 / 5;
  root_ = CreateWindowExA(0, kRootWindowClass, caption.c_str(), WS_OVERLAPPEDWINDOW,
                          (screen_width - width) / 2, (screen_height - height) / 2, width, height,
                          nullptr, nullptr, instance, nullptr);
  if (root_ != nullptr) return true;

  const DWORD code = GetLastError();
  record_error(kErrorNoWindow);
  const std::string text = "The program's main window could not be created: " + system_text(code);
  MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
  return false;
}

void Win32Kit::close_root_window() {
  if (root_ == nullptr) return;
  if (!DestroyWindow(root_)) fail();
  root_ = nullptr;
}

std::string Win32Kit::argument(int n) {
  const std::vector<std::string> words = command_line_words(GetCommandLineA());
  if (n < 0 || static_cast<std::size_t>(n) >= words.size()) return {};
  return words[static_cast<std::size_t>(n)];
}

bool Win32Kit::search(const std::string& mask, std::vector<win32::FoundEntry>* found) {
  bool searched = win32::search_folder(mask, found);
  if (!searched && relieve_shortage(win32::errno_from_win32(GetLastError()))) {
    found->clear();
    searched = win32::search_folder(mask, found);
  }
  if (searched) return true;
  found->clear();
  if (GetLastError() == ERROR_FILE_NOT_FOUND) return true;
  fail();
  return false;
}

bool Win32Kit::search_long_names(const std::string& mask, std::vector<win32::FoundEntry>* matches) {
  std::vector<win32::FoundEntry> found;
  if (!search(mask, &found)) return false;
  for (win32::FoundEntry& entry : found) {
    if (name_matches(mask, win32::code_page_name(entry.name))) matches->push_back(std::move(entry));
  }
  return true;
}

std::vector<std::string> Win32Kit::list_files(std::string_view pattern) {
  const std::string mask(without_trailing_blanks(pattern));
  std::vector<std::string> names;
  if (!names_an_entry(mask) || !fits(mask)) return names;
  std::vector<win32::FoundEntry> matches;
  search_long_names(mask, &matches);
  for (const win32::FoundEntry& entry : matches) {
    if ((entry.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN)) == 0) {
      names.push_back(win32::code_page_name(entry.name));
    }
  }
  return names;
}

std::vector<std::string> Win32Kit::entry_names() {
  std::vector<win32::FoundEntry> found;
  search("*", &found);
  std::vector<std::string> names;
  for (const win32::FoundEntry& entry : found) {
    if (entry.name != L"." && entry.name != L"..")
      names.push_back(win32::code_page_name(entry.name));
  }
  return names;
}

// Two spellings of one file are found out before the copy: the system's copy
// of a file onto itself could empty it.
void Win32Kit::copy_file(std::string_view from, std::string_view to) {
  const std::string source(without_trailing_blanks(from));
  const std::string target(without_trailing_blanks(to));
  if (!names_an_entry(source) || !names_an_entry(target)) return;
  copy_between(source, target);
}

void Win32Kit::copy_file(Path from, Path to) {
  copy_between(std::string(without_trailing_blanks(from.text)),
               std::string(without_trailing_blanks(to.text)));
}

void Win32Kit::copy_between(const std::string& source, const std::string& target) {
  if (source.empty() || target.empty()) return record_error(kErrorNotFound);
  if (source == target) return;
  if (!fits(source) || !fits(target)) return;
  FileIdentity source_id;
  FileIdentity target_id;
  if (identify(source, &source_id) && identify(target, &target_id) && source_id == target_id) {
    return record_error(kErrorSameFile);
  }
  if (!CopyFileA(source.c_str(), target.c_str(), FALSE)) fail();
}

void Win32Kit::change_dir(std::string_view path) {
  const std::string folder(without_trailing_blanks(path));
  if (folder.empty()) return record_error(kErrorNotFound);
  if (!fits(folder)) return;
  if (!SetCurrentDirectoryA(folder.c_str())) fail();
}

// The command line alone goes to the system, so that its own program search
// applies: the folder of the driver's program file, the current folder, the
// system folders, then the search path.
void Win32Kit::run_command(std::string_view command_line, unsigned flags) {
  std::string line(without_trailing_blanks(command_line));
  if (line.find_first_not_of(' ') == std::string::npos) return;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = (flags & kConsoleHidden) != 0 ? SW_HIDE : SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  // ERROR_INTERNAL_ERROR says nothing about the program: it is a passing
  // failure of process creation (seen about once in 1500 starts under wine),
  // so such a start is tried again, a few times. A program that is missing
  // or cannot run fails with another code and is passed over at once.
  constexpr int kStartAttempts = 3;
  bool started = false;
  for (int attempt = 0; attempt < kStartAttempts && !started; ++attempt) {
    started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE,
                             CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup,
                             &process) != 0;
    if (!started && GetLastError() != ERROR_INTERNAL_ERROR) break;
  }
  if (!started) return fail();
  CloseHandle(process.hThread);
  if ((flags & kWaitForEnd) != 0) win32::wait_for_end(process.hProcess);
  CloseHandle(process.hProcess);
}

// The matches are collected first and deleted after the search has ended,
// each by the long name that the search gave; the spared patterns, too, are
// matched against that name alone.
void Win32Kit::delete_files(std::string_view pattern, std::span<const std::string_view> spared) {
  const std::string mask(without_trailing_blanks(pattern));
  if (mask.empty() || !names_an_entry(mask) || !fits(mask)) return;
  std::vector<win32::FoundEntry> matches;
  if (!search_long_names(mask, &matches)) return;
  std::vector<std::wstring> names;
  for (const win32::FoundEntry& entry : matches) {
    if ((entry.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        !matches_any(spared, win32::code_page_name(entry.name))) {
      names.push_back(entry.name);
    }
  }
  if (names.empty()) return record_error(kErrorNotFound);
  for (const std::wstring& name : names) {
    if (!DeleteFileW(name.c_str())) fail();
  }
}

bool Win32Kit::file_exists(std::string_view name) {
  const std::string file(without_trailing_blanks(name));
  if (file.empty() || !names_an_entry(file) || !fits(file)) return false;
  const DWORD attributes = GetFileAttributesA(file.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A file held open by another program is refused with a sharing violation,
// not marked read-only: only the attribute counts here.
bool Win32Kit::read_only_file(std::string_view name) {
  const std::string file(without_trailing_blanks(name));
  if (file.empty() || !names_an_entry(file) || !fits(file)) return false;
  const DWORD attributes = GetFileAttributesA(file.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

void Win32Kit::rename_file(std::string_view from, std::string_view to, RenameMode mode) {
  const std::string source(without_trailing_blanks(from));
  const std::string target(without_trailing_blanks(to));
  if (source.empty() || target.empty()) return;
  if (!names_an_entry(source) || !names_an_entry(target) || !fits(source) || !fits(target)) return;
  if (mode == RenameMode::kNeverReplace) {
    if (!MoveFileA(source.c_str(), target.c_str())) fail();
    return;
  }
  const DWORD attributes = GetFileAttributesA(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return record_error(kErrorIsFolder);
  }
  if (!MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) fail();
}

void Win32Kit::message_box(Icon icon, std::string_view text, std::string_view caption) {
  const std::string body(without_trailing_blanks(text));
  const std::string title(without_trailing_blanks(caption));
  const UINT symbol = icon == Icon::kExclamation ? MB_ICONEXCLAMATION : MB_ICONINFORMATION;
  if (MessageBoxA(nullptr, body.c_str(), title.c_str(), MB_OK | symbol) == 0) fail();
}

// Other processes may read the trace file while it is open, but not write it.
HANDLE create_trace_file(const char* name) {
  return CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

void Win32Kit::trace_line(std::string_view line) {
  if (!trace_tried_) {
    trace_tried_ = true;
    for (const char* name : {"debug", "debug.txt", "debug.dat"}) {
      trace_file_ = create_trace_file(name);
      // A shortage that the program's helpers may cause: made again once they are stopped.
      if (trace_file_ == INVALID_HANDLE_VALUE &&
          relieve_shortage(win32::errno_from_win32(GetLastError()))) {
        trace_file_ = create_trace_file(name);
      }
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

bool file_system_decides_letter_case() { return true; }

std::filesystem::path file_path(std::string_view name) { return win32::wide_name(name); }

std::string name_field(std::string_view name, std::size_t width) {
  return fixed_width_field(name, width, GetACP() == CP_UTF8);
}

}  // namespace torva::kit
