#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "kit/input_file.h"
#include "tests/kit/test_folder.h"

namespace torva::kit {
namespace {

constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kSecond = 1000 * kMs;
constexpr std::int64_t kBase = 1'700'000'000 * kSecond;  // a whole second

// A stamp is trusted only when a change at or after `time` must give it a
// later time: its times lie more than their possible granularity (read from
// their fraction of a second) and a tick (50 ms) before.
TEST(FileStamp, SettledBefore) {
  struct Case {
    const char* what;
    std::int64_t written, changed, time;
    bool settled;
  } cases[] = {
      {"nanoseconds, 51 ms old", kBase + 7, kBase + 7, kBase + 7 + 51 * kMs, true},
      {"nanoseconds, 50 ms old", kBase + 7, kBase + 7, kBase + 7 + 50 * kMs + 1, false},
      {"10 ms granularity", kBase + 30 * kMs, kBase + 30 * kMs, kBase + 91 * kMs, true},
      {"10 ms granularity, too young", kBase + 30 * kMs, kBase + 30 * kMs, kBase + 90 * kMs, false},
      {"half a second", kBase + 500 * kMs, kBase + 500 * kMs, kBase + 1051 * kMs, true},
      {"half a second, too young", kBase + 500 * kMs, kBase + 500 * kMs, kBase + 1049 * kMs, false},
      {"whole seconds may be FAT's 2 s", kBase, kBase, kBase + 2051 * kMs, true},
      {"whole seconds, too young", kBase, kBase, kBase + 2049 * kMs, false},
      {"change time too young", kBase + 7, kBase + 3 * kSecond, kBase + 4 * kSecond, false},
      {"write time too young", kBase + 3 * kSecond + 7, kBase + 7, kBase + 3 * kSecond + 9, false},
      {"times in the future", kBase + 9 * kSecond + 7, kBase + 9 * kSecond + 7, kBase, false},
      {"before 1970", -kBase - 7, -kBase - 7, kBase, true},
  };
  for (const Case& c : cases) {
    FileStamp stamp;
    stamp.written = c.written;
    stamp.changed = c.changed;
    EXPECT_EQ(settled_before(stamp, c.time), c.settled) << c.what;
  }
}

// The stamp of an open file changes with its content, and the clock runs
// in the stamps' unit: a file just written is not settled, and is a second
// and more later.
TEST(FileStamp, FromTheOpenFile) {
  test::TemporaryCurrentFolder folder;
  test::write_file("a.txt", "one");
  const std::int64_t before = clock_now();
  InputFile file = InputFile::open("a.txt", InputFile::Open::kLikeFopen);
  ASSERT_TRUE(file.is_open());
  const auto stamp = file.stamp();
  ASSERT_TRUE(stamp.has_value());
  EXPECT_EQ(stamp->size, 3u);
  EXPECT_FALSE(settled_before(*stamp, before));
  EXPECT_TRUE(settled_before(*stamp, before + 3 * kSecond));
  test::write_file("a.txt", "two!");
  EXPECT_NE(file.stamp(), stamp);
  char bytes[8];
  EXPECT_EQ(file.read(bytes), 4u);
  EXPECT_EQ(file.read(bytes), 0u);
  EXPECT_EQ(file.error(), 0);

  const InputFile missing = InputFile::open("gone.txt", InputFile::Open::kOutOfTheWay);
  EXPECT_FALSE(missing.is_open());
  EXPECT_EQ(missing.error(), ENOENT);
  EXPECT_FALSE(missing.stamp().has_value());
}

#ifdef _WIN32
// Shared as fopen "rb" shares a file: one that another program holds to
// itself cannot be opened (EACCES, as fopen said), and one opened so may not
// be deleted meanwhile; opened out of the way, it may.
TEST(InputFile, SharingOnWindows) {
  test::TemporaryCurrentFolder folder;
  test::write_file("a.txt", "one");
  const HANDLE held = CreateFileW(L"a.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const InputFile blocked = InputFile::open("a.txt", InputFile::Open::kLikeFopen);
  EXPECT_FALSE(blocked.is_open());
  EXPECT_EQ(blocked.error(), EACCES);
  CloseHandle(held);
  {
    const InputFile file = InputFile::open("a.txt", InputFile::Open::kLikeFopen);
    ASSERT_TRUE(file.is_open());
    EXPECT_FALSE(DeleteFileW(L"a.txt"));
  }
  const InputFile file = InputFile::open("a.txt", InputFile::Open::kOutOfTheWay);
  ASSERT_TRUE(file.is_open());
  EXPECT_TRUE(DeleteFileW(L"a.txt"));
}
#else
// Out of the way, a named pipe is not waited for and is no file to read.
TEST(InputFile, NamedPipeIsNotWaitedFor) {
  test::TemporaryCurrentFolder folder;
  ASSERT_EQ(mkfifo("pipe.rzk", 0600), 0);
  const InputFile file = InputFile::open("pipe.rzk", InputFile::Open::kOutOfTheWay);
  EXPECT_FALSE(file.is_open());
  EXPECT_NE(file.error(), 0);
}
#endif

}  // namespace
}  // namespace torva::kit
