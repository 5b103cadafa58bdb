#include "postproc/report_streams.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace torva::postproc {

namespace {

namespace fs = std::filesystem;

StreamOutcome failure(StreamOutcome::Kind kind, const char* what, const std::string& name,
                      int error) {
  return {kind, std::string("kaldo: cannot ") + what + " concentration report " + name + ": " +
                    std::strerror(error)};
}

// `a` is a new name, `b` the name of an open file. A new name that does not
// exist yet, the usual case, costs one look-up.
bool same_file(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  if (!fs::exists(a, ec)) return false;
  const bool same = fs::equivalent(a, b, ec);
  return !ec && same;
}

bool existing_file(const std::string& name) {
  std::error_code ec;
  return fs::is_regular_file(name, ec);
}

}  // namespace

ReportStreams::~ReportStreams() {
  for (int p = 0; p < kStreams; ++p) close(p);
}

StreamOutcome ReportStreams::open(int position, const std::string& name) {
  Slot& s = slot(position);
  if (s.file != nullptr && same_file(name, s.name)) return {};
  if (StreamOutcome closed = close(position); !closed.ok()) return closed;

  errno = 0;
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) {
    const int error = errno;
    // A report file that is there but may not be written is a write
    // failure, not a quiet end of the run.
    const auto kind =
        existing_file(name) ? StreamOutcome::Kind::kWriteFailed : StreamOutcome::Kind::kCannotOpen;
    return failure(kind, kind == StreamOutcome::Kind::kWriteFailed ? "write" : "open", name, error);
  }
  // Lines are built in memory by the caller; each write hands them over at once.
  std::setvbuf(file, nullptr, _IONBF, 0);
  s.file = file;
  s.name = name;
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
