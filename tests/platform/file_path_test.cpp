/*
 * Tests the path text helpers, the file-system query functions and ZQFilePath. The text operations
 * split and normalise a path into a backslash-separated form, while the queries accept either
 * separator and still reach the real file. A ZQFilePath caches its file status, so tests that
 * change the file on disk expect the old answers until Refresh or Remove. Fixture tests work
 * inside a fresh directory under /tmp that TearDown deletes with rm -rf.
 */
#include "platform/file_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ZQPlatform;

namespace {

TEST(PathText, SplitUsesBackslashes) {
  // In "a/b//" both trailing separators go before the split, while in "a//b" the extra separator
  // stays on the directory; a leading separator or a bare name leaves an empty directory.
  struct {
    const char* path;
    const char* directory;
    const char* name;
  } cases[] = {
      {"a/b/c.txt", "a\\b", "c.txt"},
      {"a/b/", "a", "b"},
      {"a\\b\\", "a", "b"},
      {"C:/data/x.sdf", "C:\\data", "x.sdf"},
      {"x.sdf", "", "x.sdf"},
      {"\\x.sdf", "", "x.sdf"},
      {"/x.sdf", "", "x.sdf"},
      {"a//b", "a\\", "b"},
      {"a/b//", "a", "b"},
      {"", "", ""},
      {"/", "", ""},
  };
  for (const auto& c : cases) {
    // Outputs start as "stale", so each case proves that both are overwritten, including by an
    // empty string.
    std::string directory = "stale", name = "stale";
    ZQSplitPath(c.path, directory, name);
    EXPECT_EQ(directory, c.directory) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
    // The one-part helpers must agree with ZQSplitPath on every case.
    EXPECT_EQ(ZQPathDirectory(c.path), c.directory) << c.path;
    EXPECT_EQ(ZQPathFileName(c.path), c.name) << c.path;
  }
}

TEST(PathText, NormalizeTurnsSlashesAndDropsOneTrailingSeparator) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"x\\", "x"}, {"", ""}, {"a/b/", "a\\b"}, {"a//", "a\\"}, {"/", ""}, {"C:/d", "C:\\d"}};
  // Only one trailing separator is dropped: "a//" keeps one as "a\\", while "/" becomes empty.
  for (const auto& c : cases) {
    std::string s = c.in;
    ZQNormalizePath(s);
    EXPECT_EQ(s, c.out) << c.in;
  }
}

TEST(PathText, TempFileNameIsTimeAndTwoDigits) {
  const std::string name = ZQTempFileName();
  // A negative 32-bit time prints with a leading minus, which is removed before checking that the
  // rest is all digits.
  const std::string digits = name[0] == '-' ? name.substr(1) : name;
  EXPECT_GE(digits.size(), 2u);
  EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << name;
  const std::string seconds = std::to_string(static_cast<int32_t>(time(nullptr)));
  // All but the last digit of the current seconds are compared, which leaves room for the clock to
  // tick between the two calls when only that digit changes.
  EXPECT_EQ(name.compare(0, seconds.size() - 1, seconds, 0, seconds.size() - 1), 0) << name;
}

class FilePathTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so afterwards pattern holds the name of the directory
    // it created.
    char pattern[] = "/tmp/vk_file_path_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The single quotes keep the shell from splitting or expanding the directory name.
    std::string command = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(system(command.c_str()), 0);
  }
  void Write(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out << data;
  }
  std::string dir_;
};

TEST_F(FilePathTest, StatusIsCachedUntilRefresh) {
  const std::string path = dir_ + "/late.txt";
  ZQFilePath fp(path);
  // The status is taken while the file is missing, and the queries after the write do not take it
  // again.
  EXPECT_FALSE(fp.Exists());
  Write(path, "12345");
  EXPECT_FALSE(fp.Exists());
  EXPECT_FALSE(fp.IsFile());
  EXPECT_EQ(fp.GetSize(), 0u);
  // Only after Refresh do the queries see the five bytes just written.
  EXPECT_TRUE(fp.Refresh());
  EXPECT_TRUE(fp.Exists());
  EXPECT_TRUE(fp.IsFile());
  EXPECT_FALSE(fp.IsDirectory());
  EXPECT_EQ(fp.GetSize(), 5u);
  // A copy starts without the cached status.
  ZQFilePath copy(fp);
  Write(path, "1234567");
  // The original keeps its refreshed size of 5, while the copy reads its status only after the
  // rewrite and sees 7.
  EXPECT_EQ(fp.GetSize(), 5u);
  EXPECT_EQ(copy.GetSize(), 7u);
}

TEST_F(FilePathTest, TextFormReachesTheFileSystem) {
  Write(dir_ + "/f.sdf", "x");
  // Every separator becomes a backslash, so the path reaches the file only if the class turns them
  // back into slashes.
  std::string backslashed = dir_ + "\\f.sdf";
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  ZQFilePath fp(backslashed);
  EXPECT_TRUE(fp.IsFile());
  std::string expectedDir = dir_;
  std::replace(expectedDir.begin(), expectedDir.end(), '/', '\\');
  // The text accessors keep the backslash form, not the form used on disk.
  EXPECT_EQ(fp.GetDirectory(), expectedDir);
  EXPECT_EQ(fp.GetName(), "f.sdf");
  EXPECT_EQ(fp.GetFullPath(), expectedDir + "\\f.sdf");

  // A trailing separator on the directory part does not double the backslash in the joined path.
  ZQFilePath joined(dir_ + "/", "f.sdf");
  EXPECT_EQ(joined.GetFullPath(), expectedDir + "\\f.sdf");
  EXPECT_TRUE(joined.Exists());

  EXPECT_TRUE(ZQPathExists(dir_));
  EXPECT_TRUE(ZQIsDirectory(dir_ + "/"));
  EXPECT_FALSE(ZQIsFile(dir_));
  EXPECT_TRUE(ZQIsFile(backslashed));
  EXPECT_EQ(ZQFileSize(backslashed), 1u);
  // A missing file reports size 0 rather than an error.
  EXPECT_EQ(ZQFileSize(dir_ + "/missing"), 0u);
  EXPECT_FALSE(ZQIsLink(backslashed));
}

TEST_F(FilePathTest, NamesDirectlyUnderTheRootKeepTheRoot) {
  ZQFilePath tmp("/tmp");
  // The directory part is empty, yet the full path keeps the root as a leading backslash.
  EXPECT_EQ(tmp.GetDirectory(), "");
  EXPECT_EQ(tmp.GetName(), "tmp");
  EXPECT_EQ(tmp.GetFullPath(), "\\tmp");
  EXPECT_TRUE(tmp.IsDirectory());
  EXPECT_TRUE(ZQIsDirectory("/"));
  EXPECT_TRUE(ZQFilePath("/", "tmp").IsDirectory());
  EXPECT_TRUE(ZQFilePath(tmp).IsDirectory());
  // A missing name under the root still lists its directory, the root itself, which contains tmp.
  const std::vector<std::string> root = ZQFilePath("/tmp_not_there_vk").ListDirectory();
  EXPECT_NE(std::find(root.begin(), root.end(), "tmp"), root.end());
}

TEST_F(FilePathTest, PlainNamesAreRelativeToTheCurrentDirectory) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // This changes the working directory of the whole process; it is restored at the end so later
  // tests see the original one.
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  Write("plain.txt", "abc");
  ZQFilePath fp("plain.txt");
  EXPECT_EQ(fp.GetDirectory(), "");
  EXPECT_EQ(fp.GetFullPath(), "plain.txt");
  EXPECT_TRUE(fp.IsFile());
  // An empty directory part adds no separator to the full path.
  EXPECT_EQ(ZQFilePath("", "plain.txt").GetFullPath(), "plain.txt");
  // A plain name lists the current directory.
  const std::vector<std::string> names = fp.ListDirectory();
  EXPECT_NE(std::find(names.begin(), names.end(), "plain.txt"), names.end());
  ASSERT_EQ(chdir(cwd), 0);
}

TEST_F(FilePathTest, PermissionBitsAreTheOwners) {
  const std::string path = dir_ + "/perm";
  Write(path, "");
  // 0400 grants only owner read; 0300 further down grants owner write and execute, and Refresh is
  // needed before the cached status shows that change.
  ASSERT_EQ(chmod(path.c_str(), 0400), 0);
  ZQFilePath fp(path);
  EXPECT_TRUE(fp.IsReadable());
  EXPECT_FALSE(fp.IsWritable());
  EXPECT_FALSE(fp.IsExecutable());
  ASSERT_EQ(chmod(path.c_str(), 0300), 0);
  EXPECT_TRUE(fp.Refresh());
  EXPECT_FALSE(fp.IsReadable());
  EXPECT_TRUE(fp.IsWritable());
  EXPECT_TRUE(fp.IsExecutable());
  EXPECT_FALSE(ZQIsReadable(dir_ + "/missing"));
  EXPECT_FALSE(ZQIsWritable(dir_ + "/missing"));
}

TEST_F(FilePathTest, CreatingConstructorMakesAnEmptyFileOnly) {
  const std::string path = dir_ + "/made";
  ZQFilePath made(path, 0644);
  EXPECT_TRUE(made.Exists());
  EXPECT_TRUE(made.IsFile());
  EXPECT_EQ(made.GetSize(), 0u);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The umask may clear the group and other write bits, so those bits are masked out on both
  // sides.
  EXPECT_EQ(st.st_mode & 0777 & ~0022u, 0644u & ~0022u);

  // An existing file is left as it is.
  const std::string full = dir_ + "/full";
  Write(full, "keep me");
  // Creating with a mode does not truncate an existing file: its seven bytes remain.
  ZQFilePath existing(full, 0600);
  EXPECT_EQ(existing.GetSize(), 7u);

  // A dangling symbolic link is not followed: its target is not created.
  const std::string target = dir_ + "/target";
  const std::string link = dir_ + "/link";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  ZQFilePath viaLink(link, 0644);
  EXPECT_FALSE(viaLink.Exists());
  EXPECT_FALSE(ZQPathExists(target));

  // Creation that fails leaves an object that does not exist.
  ZQFilePath nowhere(dir_ + "/no/such/dir/file", 0644);
  EXPECT_FALSE(nowhere.Exists());
}

TEST_F(FilePathTest, RemoveRefreshesTheStatus) {
  const std::string path = dir_ + "/gone";
  Write(path, "x");
  ZQFilePath fp(path);
  EXPECT_TRUE(fp.Exists());
  // Remove deletes the file and refreshes the status, so Exists turns false, and a second Remove
  // fails on the missing file.
  EXPECT_TRUE(fp.Remove());
  EXPECT_FALSE(fp.Exists());
  EXPECT_FALSE(fp.Remove());
  Write(path, "x");
  std::string backslashed = path;
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  // The free function also turns backslashes into slashes before removing.
  EXPECT_TRUE(ZQRemoveFile(backslashed));
  EXPECT_FALSE(ZQRemoveFile(backslashed));
}

TEST_F(FilePathTest, ListDirectoryOfDirectoryOrFile) {
  Write(dir_ + "/a", "");
  Write(dir_ + "/b", "");
  std::vector<std::string> names = ZQFilePath(dir_).ListDirectory();
  std::sort(names.begin(), names.end());
  // The listing includes . and .. and comes in no fixed order, hence the sort.
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "a", "b"}));
  names = ZQFilePath(dir_ + "/a").ListDirectory();  // a file: its directory
  EXPECT_EQ(names.size(), 4u);
  // A name inside a missing directory gives an empty list.
  EXPECT_TRUE(ZQFilePath(dir_ + "/missing/x").ListDirectory().empty());
}

TEST_F(FilePathTest, AssignmentReplacesThePath) {
  Write(dir_ + "/a", "1");
  ZQFilePath fp(dir_ + "/missing");
  EXPECT_FALSE(fp.Exists());
  ZQFilePath other(dir_ + "/a");
  fp = other;
  EXPECT_TRUE(fp.Exists());
  // Self-assignment keeps the path (through a reference, as aliasing code does it).
  ZQFilePath& same = fp;
  fp = same;
  EXPECT_EQ(fp.GetName(), "a");
  // Assign returns true even for a missing target; only Exists shows that it is missing.
  EXPECT_TRUE(fp.Assign(dir_, "missing"));
  EXPECT_FALSE(fp.Exists());
}

TEST(TempDirectory, ComesFromTheEnvironmentOrTmp) {
  const std::string dir = ZQGetTempDirectory();
  EXPECT_FALSE(dir.empty());
  EXPECT_TRUE(ZQIsDirectory(dir)) << dir;
  // Repeated calls return the same directory.
  EXPECT_EQ(ZQGetTempDirectory(), dir);
}

}  // namespace
