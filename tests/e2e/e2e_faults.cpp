/*
 * Supplies the end-to-end tests with folder snapshots and a readable difference between two of
 * them, a UTF-8 cut to six characters, and standard error text with "\r\n" made "\n". It also
 * gives each platform a way to hold a program up. On Windows a file is opened with no sharing. On
 * POSIX a named pipe is made, and PipeReader later opens it without blocking so a writer stuck at
 * its open can go on.
 */
#include "tests/e2e/e2e_faults.h"

#include <algorithm>
#include <fstream>

#include "tests/kit/test_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace torva::e2e {

namespace {

std::string as_text(const std::u8string& text) { return std::string(text.begin(), text.end()); }

// The whole file in one read: the install folder holds programs of some
// megabytes.
std::string whole_file(const fs::path& path) {
  // Opening at the end makes tellg give the size. If the open fails, tellg gives -1, which max
  // turns into 0, so the content is empty.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string content(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
  in.seekg(0);
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  return content;
}

}  // namespace

FolderSnapshot snapshot(const fs::path& folder, const fs::path& left_out) {
  FolderSnapshot entries;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path& path = it->path();
    // Only an exact path match is left out, and disabling recursion keeps everything beneath it
    // out too.
    if (!left_out.empty() && path == left_out) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string name = as_text(path.lexically_relative(folder).generic_u8string());
    // symlink_status records a link rather than its target, and a named pipe falls into "<other>"
    // without being opened.
    const fs::file_status status = it->symlink_status();
    if (fs::is_symlink(status)) {
      entries[name] = "-> " + as_text(fs::read_symlink(path).u8string());
    } else if (fs::is_directory(status)) {
      entries[name] = "<folder>";
    } else if (fs::is_regular_file(status)) {
      entries[name] = whole_file(path);
    } else {
      entries[name] = "<other>";
    }
  }
  return entries;
}

namespace {

// A short entry as it stands, a long one by its size.
std::string shown(const std::string& entry) {
  // Entries of up to 60 bytes are shown quoted; a 2000000-byte program shows as "2000000 bytes".
  return entry.size() <= 60 ? '"' + entry + '"' : std::to_string(entry.size()) + " bytes";
}

}  // namespace

std::string snapshot_difference(const FolderSnapshot& got, const FolderSnapshot& expected) {
  std::string difference;
  // Missing and differing entries come first, in name order, then unexpected ones in a second
  // pass.
  for (const auto& [name, entry] : expected) {
    const auto found = got.find(name);
    if (found == got.end()) {
      difference += "missing: " + name + "\n";
    } else if (found->second != entry) {
      difference +=
          "differs: " + name + ": " + shown(found->second) + ", expected " + shown(entry) + "\n";
    }
  }
  for (const auto& [name, entry] : got) {
    if (!expected.contains(name)) difference += "unexpected: " + name + ": " + shown(entry) + "\n";
  }
  return difference;
}

std::string first_six_characters(std::string_view utf8_name) {
  std::size_t end = 0;
  // Lead bytes are those not of the form 10xxxxxx, and the loop stops at the seventh. For
  // "ÄBCDEFG", whose Ä takes two bytes, `end` is 7 and the result is "ÄBCDEF". Names of six or
  // fewer characters come back whole.
  for (int characters = 0; end < utf8_name.size(); ++end) {
    const bool starts_character = (static_cast<unsigned char>(utf8_name[end]) & 0xC0) != 0x80;
    if (starts_character && ++characters > 6) break;
  }
  return std::string(utf8_name.substr(0, end));
}

std::string diagnostics_text(const fs::path& stderr_file) {
  std::string text = kit::test::read_file(stderr_file);
  // Only the '\r' of each "\r\n" pair is erased; a lone '\r' stays.
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

#ifdef _WIN32

ExclusiveHold::ExclusiveHold(const fs::path& path) {
  // A share mode of 0 makes every other open fail while the handle lives. OPEN_EXISTING needs the
  // file to exist; on failure `handle_` stays null and held() is false.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) handle_ = file;
}

ExclusiveHold::~ExclusiveHold() {
  if (handle_ != nullptr) CloseHandle(handle_);
}

#else

// Fails if anything already exists at the path.
bool make_pipe(const fs::path& path) { return mkfifo(path.c_str(), 0644) == 0; }

PipeReader::PipeReader(const fs::path& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}

PipeReader::~PipeReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool PipeReader::wait_for_data(std::chrono::milliseconds limit) const {
  pollfd watch{fd_, POLLIN, 0};
  // True only when poll reports one ready descriptor with POLLIN; a hang-up alone gives false.
  return poll(&watch, 1, static_cast<int>(limit.count())) == 1 && (watch.revents & POLLIN) != 0;
}

std::string PipeReader::read_available() const {
  std::string text;
  char buffer[4096];
  // On this non-blocking descriptor, read returns -1 when nothing is waiting yet and 0 once every
  // writer has closed; either ends the loop.
  for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

#endif

}  // namespace torva::e2e
