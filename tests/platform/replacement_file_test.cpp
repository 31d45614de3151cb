#include "platform/replacement_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ZQPlatform;

namespace {

class Replacement : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vk_replacement_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  void Write(const std::string& path, const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  // The entries of the folder, sorted, hidden ones too.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  static mode_t Mode(const std::string& path) {
    struct stat file {};
    EXPECT_EQ(::stat(path.c_str(), &file), 0) << path;
    return file.st_mode & 07777;
  }

  static void WriteAll(int fd, const std::string& text) {
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
  }

  std::string dir_;
};

// The temporary file sits beside the file, takes its place whole, and
// leaves nothing behind; a new file gets 0644 less the umask, a replaced
// one keeps its permissions; a link stays a link, to the new text.
TEST_F(Replacement, PutInPlaceReplacesWholeAndKeepsPermissionsAndLinks) {
  const mode_t mask = ::umask(027);
  ZQReplacementFile fresh;
  int fd = fresh.Create(Path("new.smi"));
  ASSERT_GE(fd, 0);
  EXPECT_EQ(fresh.TemporaryPath().rfind(Path(".new.smi."), 0), 0u) << fresh.TemporaryPath();
  EXPECT_FALSE(std::filesystem::exists(Path("new.smi")));
  WriteAll(fd, "CCO\n");
  ASSERT_TRUE(fresh.PutInPlace());
  EXPECT_EQ(Read(Path("new.smi")), "CCO\n");
  EXPECT_EQ(Mode(Path("new.smi")), 0640u);

  Write(Path("old.smi"), "precious\n");
  ASSERT_EQ(::chmod(Path("old.smi").c_str(), 0604), 0);
  ASSERT_EQ(::symlink("old.smi", Path("link.smi").c_str()), 0);
  ZQReplacementFile linked;
  fd = linked.Create(Path("link.smi"));
  ASSERT_GE(fd, 0);
  EXPECT_EQ(Read(Path("old.smi")), "precious\n");
  WriteAll(fd, "CC\n");
  ASSERT_TRUE(linked.PutInPlace());
  ::umask(mask);
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link.smi")));
  EXPECT_EQ(Read(Path("old.smi")), "CC\n");
  EXPECT_EQ(Mode(Path("old.smi")), 0604u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"link.smi", "new.smi", "old.smi"}));
}

// Discarded, or gone out of scope, the temporary file is removed and the
// file that was there stays as it was; what is no regular file is not
// replaced at all.
TEST_F(Replacement, DiscardLeavesTheFileAsItWasAndDevicesAreNotReplaced) {
  Write(Path("k.sdf"), "precious\n");
  {
    ZQReplacementFile replacement;
    WriteAll(replacement.Create(Path("k.sdf")), "half");
    ZQReplacementFile other;
    WriteAll(other.Create(Path("new.sdf")), "half");
    replacement.Discard();
    EXPECT_FALSE(replacement.Pending());
    EXPECT_FALSE(replacement.PutInPlace());
  }
  EXPECT_EQ(Read(Path("k.sdf")), "precious\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"k.sdf"});

  ZQReplacementFile replacement;
  for (const std::string& path : {std::string("/dev/null"), dir_, Path("no/such/dir/x.smi"), std::string()})
    EXPECT_EQ(replacement.Create(path), -1) << path;
  ASSERT_EQ(::symlink("missing.smi", Path("dangling.smi").c_str()), 0);
  EXPECT_EQ(replacement.Create(Path("dangling.smi")), -1);
  EXPECT_FALSE(replacement.Pending());
}

// A process that ends through exit, or by a signal that ends it by
// default, removes the temporary file first; the signal still ends it. A
// signal the process ignores (a run under nohup, or in the background of a
// shell) stays ignored, and exit still removes the file. The child sets the
// action itself, whatever the test run inherited.
TEST_F(Replacement, ExitAndEndingSignalsRemoveTheTemporaryFile) {
  Write(Path("k.sdf"), "precious\n");
  struct Case {
    int signal;  // 0: the child exits
    bool ignored;
  } cases[] = {{0, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGINT, false}, {SIGHUP, true}};
  for (const Case& c : cases) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (c.signal != 0) std::signal(c.signal, c.ignored ? SIG_IGN : SIG_DFL);
      ZQReplacementFile replacement;
      const int fd = replacement.Create(Path("k.sdf"));
      if (fd < 0 || ::write(fd, "half", 4) != 4) ::_exit(2);
      if (c.signal != 0) ::raise(c.signal);
      std::exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (c.signal == 0 || c.ignored) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.signal << " " << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.signal << " " << status;
    }
    EXPECT_EQ(Read(Path("k.sdf")), "precious\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"k.sdf"}) << c.signal;
  }
}

}  // namespace
