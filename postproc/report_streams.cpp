#include "postproc/report_streams.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace torva::postproc {

namespace {

namespace fs = std::filesystem;

StreamOutcome failure(StreamOutcome::Kind kind, const char* what, const std::string& name,
                      int error) {
  return {kind, std::string("kaldo: cannot ") + what + " concentration report " + name + ": " +
                    std::strerror(error)};
}

// `stored` is the existing file that a new name denotes, `connected` the
// name of an open file.
bool same_file(const std::string& stored, const std::string& connected) {
  if (stored == connected) return true;
  std::error_code ec;
  const bool same = fs::equivalent(kit::file_path(stored), kit::file_path(connected), ec);
  return !ec && same;
}

}  // namespace

ReportStreams::~ReportStreams() {
  for (int p = 0; p < kStreams; ++p) close(p);
}

// Where the file system decides which names are one file, the name itself
// reaches the file that it denotes: an open that replaces an existing file
// keeps that file's spelling, and no other name takes the place of one that
// the system keeps apart. Elsewhere the folder's names give the spelling.
std::optional<std::string> ReportStreams::existing_file(const std::string& name) {
  if (kit::file_system_decides_letter_case()) return name;
  return names_.find(name);
}

StreamOutcome ReportStreams::open(int position, const std::string& name) {
  Slot& s = slot(position);
  const std::optional<std::string> stored = existing_file(name);
  if (s.file != nullptr && stored && same_file(*stored, s.name)) return {};
  if (StreamOutcome closed = close(position); !closed.ok()) return closed;

  const std::string& file_name = stored ? *stored : name;
  errno = 0;
  std::FILE* file = std::fopen(file_name.c_str(), "wb");
  if (file == nullptr && kit_.relieve_shortage(errno)) {
    errno = 0;
    file = std::fopen(file_name.c_str(), "wb");
  }
  if (file == nullptr) {
    const int error = errno;
    // A report file that may only be read is a write failure; anything else
    // that keeps the report from being opened (a folder of its name, a file
    // another program holds) ends the run quietly.
    if (kit_.read_only_file(file_name)) {
      return failure(StreamOutcome::Kind::kWriteFailed, "write", file_name, error);
    }
    return failure(StreamOutcome::Kind::kCannotOpen, "open", file_name, error);
  }
  if (!stored) names_.add(file_name);
  // Lines are built in memory by the caller; each write hands them over at once.
  std::setvbuf(file, nullptr, _IONBF, 0);
  s.file = file;
  s.name = file_name;
  return {};
}

StreamOutcome ReportStreams::write(int position, std::string_view text) {
  Slot& s = slot(position);
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), s.file) != text.size()) {
    return failure(StreamOutcome::Kind::kWriteFailed, "write", s.name, errno);
  }
  return {};
}

StreamOutcome ReportStreams::close(int position) {
  Slot& s = slot(position);
  if (s.file == nullptr) return {};
  errno = 0;
  const int result = std::fclose(s.file);
  const int error = errno;
  s.file = nullptr;
  if (result != 0) return failure(StreamOutcome::Kind::kWriteFailed, "close", s.name, error);
  return {};
}

}  // namespace torva::postproc
