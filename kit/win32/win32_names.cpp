/*
 * Converts names between the process's ANSI code page and UTF-16, and runs the wide folder search
 * on a converted pattern. Each conversion calls the Win32 function twice: first without a buffer
 * to learn the size, then into a string of exactly that size.
 */
#include "kit/win32/win32_names.h"

namespace torva::kit::win32 {

std::wstring wide_name(std::string_view name) {
  // An explicit length is passed, so the result carries no terminating null; an empty name is
  // answered without calling the system.
  if (name.empty()) return {};
  const int size = static_cast<int>(name.size());
  // The first call returns the count of UTF-16 units needed, and the string is sized to it before
  // the second call fills it.
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, name.data(), size, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_ACP, 0, name.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::string code_page_name(std::wstring_view name) {
  if (name.empty()) return {};
  const int size = static_cast<int>(name.size());
  std::string narrow(static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, name.data(), size,
                                                                  nullptr, 0, nullptr, nullptr)),
                     '\0');
  WideCharToMultiByte(CP_ACP, 0, name.data(), size, narrow.data(), static_cast<int>(narrow.size()),
                      nullptr, nullptr);
  return narrow;
}

std::size_t system_length(std::string_view name) {
  if (name.empty()) return 0;
  const int length =
      MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
  // When the conversion fails and returns 0, the byte count stands in as the length.
  return length > 0 ? static_cast<std::size_t>(length) : name.size();
}

bool search_folder(std::string_view pattern, std::vector<FoundEntry>* found) {
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW(wide_name(pattern).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    // Results are appended, so entries already in the vector are kept.
    found->push_back({entry.cFileName, entry.dwFileAttributes});
  } while (FindNextFileW(search, &entry));
  // The handle is closed once FindNextFileW reports that no entry is left.
  FindClose(search);
  return true;
}

}  // namespace torva::kit::win32
