/*
 * Checks that a file is replaced completely or left as it was. The tests that touch the disk work
 * in a fresh TempDir: WriteFileAtomically writes there, ReadText reads the bytes back, and Entries
 * shows whether the folder holds something besides the target. Failures are forced at a chosen
 * step by a switch set just before the write and cleared right after it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/FileWrites.h"
#include "support/TempDir.h"

namespace velkor::platform {
namespace {

using testing::ReadText;
using testing::TempDir;

// Everything in the folder: a failed write must leave no temporary file behind.
std::vector<std::string> Entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  // directory_iterator gives no fixed order, so the names are sorted before they are compared with
  // a list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileWrites, ANewFileAndAReplacedOneHoldExactlyTheBytes) {
  TempDir dir;
  const std::string path = dir.dir() + "Save01.lsd";
  std::string error;
  // The explicit length 3 keeps the zero byte and the b; built from the literal alone, the string
  // would end after "a".
  ASSERT_TRUE(WriteFileAtomically(path, std::string("a\0b", 3), error)) << error;
  EXPECT_EQ(ReadText(path), std::string("a\0b", 3));
  ASSERT_TRUE(WriteFileAtomically(path, "longer content", error)) << error;
  EXPECT_EQ(ReadText(path), "longer content");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"Save01.lsd"});
  // Readable by others as a file created the usual way would be, not private like a temp file.
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // umask can be read only by setting it, so it is put back at once. With a mask of 022 the
  // expected mode is 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST(FileWrites, AFailureAtAnyStepLeavesTheOldFileAndNoLeftovers) {
  struct Case {
    AtomicWriteStep step;
    const char* reason;  // the start of the error text
  } cases[] = {{AtomicWriteStep::Create, "cannot create a file in "},
               {AtomicWriteStep::Write, "cannot write "},
               {AtomicWriteStep::Sync, "cannot write "},
               {AtomicWriteStep::Rename, "cannot replace "}};
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.Write("Save02.lsd", "old save");
    FailAtomicWriteStepForTesting(c.step);
    std::string error;
    const bool written = WriteFileAtomically(path, "new save that is longer", error);
    // Cleared before the checks, so the forced failure cannot reach a later test.
    FailAtomicWriteStepForTesting(AtomicWriteStep::None);
    EXPECT_FALSE(written);
    // rfind from position 0 can match only at the start, which makes this a prefix test; the rest
    // of the text is left open.
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    EXPECT_EQ(ReadText(path), "old save");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"Save02.lsd"});
  }
}

TEST(FileWrites, AMissingFolderIsAnErrorNamingIt) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir.dir() + "none/Save01.lsd", "x", error));
  EXPECT_EQ(error.rfind("cannot create a file in " + dir.dir() + "none: ", 0), 0u) << error;
}

TEST(FileWrites, TemporaryNamesNeverLookLikeSaveSlots) {
  EXPECT_TRUE(IsAtomicWriteLeftover(".Save01.lsd.a1B2c3.part"));
  EXPECT_FALSE(IsAtomicWriteLeftover("Save01.lsd"));
  EXPECT_FALSE(IsAtomicWriteLeftover("Save01.lsd.part"));
}

TEST(FileWrites, WritableFoldersAreFoundByTryingAndLeftClean) {
  TempDir dir;
  EXPECT_TRUE(FolderIsWritable(dir.dir()));
  EXPECT_TRUE(Entries(dir.path()).empty());
  EXPECT_FALSE(FolderIsWritable(dir.dir() + "missing"));
  // /proc exists but takes no new files, even from root, so this answer does not depend on who
  // runs the tests.
  EXPECT_FALSE(FolderIsWritable("/proc"));
}

}  // namespace
}  // namespace velkor::platform
