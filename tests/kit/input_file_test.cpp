#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#endif

#include "kit/input_file.h"
#include "tests/kit/test_folder.h"

namespace torva::kit {
namespace {

std::string read_all(InputFile& file) {
  std::string text;
  char bytes[3];
  while (const std::size_t got = file.read(bytes)) text.append(bytes, got);
  return text;
}

// Either way of opening reads a plain file from its start, in pieces, to its
// end; after a rewind the reads give the file as it is then.
TEST(InputFile, ReadsAndRewinds) {
  test::TemporaryCurrentFolder folder;
  for (const InputFile::Open how : {InputFile::Open::kLikeFopen, InputFile::Open::kPlainFileOnly}) {
    test::write_file("a.txt", "one two");
    InputFile file = InputFile::open("a.txt", how);
    ASSERT_TRUE(file.is_open());
    EXPECT_EQ(read_all(file), "one two");
    test::write_file("a.txt", "three");
    ASSERT_TRUE(file.rewind());
    EXPECT_EQ(read_all(file), "three");
    EXPECT_EQ(file.error(), 0);

    const InputFile missing = InputFile::open("gone.txt", how);
    EXPECT_FALSE(missing.is_open());
    EXPECT_EQ(missing.error(), ENOENT);
  }
}

#ifdef _WIN32
// Shared as fopen "rb" shares a file: one that another program holds to
// itself cannot be opened (EACCES, as fopen said), and one opened so may not
// be deleted meanwhile; a plain file alone may, and a device is no plain
// file.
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
  const InputFile file = InputFile::open("a.txt", InputFile::Open::kPlainFileOnly);
  ASSERT_TRUE(file.is_open());
  EXPECT_TRUE(DeleteFileW(L"a.txt"));
  const InputFile device = InputFile::open("NUL", InputFile::Open::kPlainFileOnly);
  EXPECT_FALSE(device.is_open());
  EXPECT_EQ(device.error(), EINVAL);
}
#else
// A plain file alone is opened for reading, also through a symbolic link,
// as fopen follows one; a named pipe, a device or a folder is not (and the
// pipe is not waited for). A pipe is not rewound, and reads on.
TEST(InputFile, PlainFileOnly) {
  namespace fs = std::filesystem;
  test::TemporaryCurrentFolder folder;
  test::write_file("plain.rzk", "one");
  fs::create_symlink("plain.rzk", "link.rzk");
  ASSERT_EQ(mkfifo("pipe.rzk", 0600), 0);
  fs::create_symlink("/dev/null", "device.rzk");
  fs::create_directory("folder.rzk");
  const struct {
    const char* name;
    int error;
  } cases[] = {{"plain.rzk", 0},
               {"link.rzk", 0},
               {"pipe.rzk", EINVAL},
               {"device.rzk", EINVAL},
               {"folder.rzk", EINVAL}};
  for (const auto& c : cases) {
    InputFile file = InputFile::open(c.name, InputFile::Open::kPlainFileOnly);
    EXPECT_EQ(file.is_open(), c.error == 0) << c.name;
    EXPECT_EQ(file.error(), c.error) << c.name;
    if (file.is_open()) {
      EXPECT_EQ(read_all(file), "one") << c.name;
    }
  }

  const int writer = ::open("pipe.rzk", O_RDWR);  // so that the open below does not wait
  ASSERT_GE(writer, 0);
  InputFile pipe = InputFile::open("pipe.rzk", InputFile::Open::kLikeFopen);
  ASSERT_TRUE(pipe.is_open());
  ASSERT_EQ(::write(writer, "two", 3), 3);
  EXPECT_FALSE(pipe.rewind());
  EXPECT_EQ(pipe.error(), 0);
  char bytes[8];
  EXPECT_EQ(pipe.read(bytes), 3u);
  ::close(writer);
}
#endif

}  // namespace
}  // namespace torva::kit
