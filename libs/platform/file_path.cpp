/*
 * Paths are kept as text in '\' form and turned into '/' form only when handed to the system. A
 * ZQFilePath owns an Impl built by MakeImpl from ZQSplitPath's two parts plus a flag for names
 * directly under the root, and FullPath joins them again. The first status query calls stat once
 * and caches the result in the Impl. Copying builds a fresh Impl holding only the path parts,
 * which is how Refresh, Remove and the creating constructor drop that cache. Each free test
 * function builds a temporary ZQFilePath, so it always reads the status anew.
 */
#include "platform/file_path.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/once.h"

namespace ZQPlatform {

struct ZQFilePath::Impl {
  // Set by the first Exists call; while it is false, exists and status hold nothing that was read.
  bool statusRead = false;
  bool exists = false;
  // The directory part is empty because the name lies directly under the
  // root ("\x.sdf"), not because the path is a plain name.
  bool rooted = false;
  std::string directory;
  std::string name;
  // stat writes this even when it fails, so it is consulted only behind a true Exists().
  struct stat status {};
};

namespace {

// The operating system's form of a text path: every '\' becomes '/'.
std::string ToSystemPath(const std::string& path) {
  std::string result(path);
  for (char& c : result)
    if (c == '\\') c = '/';
  return result;
}

std::unique_ptr<ZQFilePath::Impl> MakeImpl(const std::string& path) {
  auto impl = std::make_unique<ZQFilePath::Impl>();
  ZQSplitPath(path, impl->directory, impl->name);
  // Example: "/x.sdf" splits into "" and "x.sdf" and is rooted; "x.sdf" splits the same way but is
  // not rooted.
  impl->rooted = impl->directory.empty() && !path.empty() && (path[0] == '/' || path[0] == '\\');
  return impl;
}

std::string FullPath(const ZQFilePath::Impl& impl) {
  // Rebuilds the '\' form: directory "a\b" with name "c.txt" gives "a\b\c.txt", and a rooted
  // "x.sdf" gives "\x.sdf".
  if (!impl.directory.empty()) return impl.directory + '\\' + impl.name;
  return impl.rooted ? '\\' + impl.name : impl.name;
}

std::string FindTempDirectory() {
  for (const char* variable : {"TEMP", "TMP", "TMPDIR"}) {
    const char* value = getenv(variable);
    if (value && *value) return value;
  }
  for (const char* fixed : {"/tmp", "/var/tmp"})
    if (ZQPathExists(fixed)) return fixed;
  return std::string();
}

}  // namespace

void ZQNormalizePath(std::string& path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  if (!path.empty() && path.back() == '\\') path.pop_back();
}

void ZQSplitPath(const std::string& path, std::string& directory, std::string& name) {
  std::string text(path);
  ZQNormalizePath(text);
  size_t at = text.rfind('\\');
  // A separator still at the end means the text ended in two of them, so the search moves to the
  // one before. "a/b//" (normalised "a\b\") gives directory "a" and name "b"; "//" (normalised
  // "\") gives two empty parts.
  if (at != std::string::npos && at + 1 == text.size()) at = at == 0 ? std::string::npos : text.rfind('\\', at - 1);
  if (at == std::string::npos) {
    directory.clear();
    name = text;
  } else {
    directory = text.substr(0, at + 1);
    name = text.substr(at + 1);
  }
  // Drops the separator that substr kept, so "a\b" yields directory "a" rather than "a\".
  if (!directory.empty() && directory.back() == '\\') directory.pop_back();
  if (!name.empty() && name.back() == '\\') name.pop_back();
}

std::string ZQPathDirectory(const std::string& path) {
  std::string directory, name;
  ZQSplitPath(path, directory, name);
  return directory;
}

std::string ZQPathFileName(const std::string& path) {
  std::string directory, name;
  ZQSplitPath(path, directory, name);
  return name;
}

bool ZQPathExists(const std::string& path) { return ZQFilePath(path).Exists(); }
bool ZQIsDirectory(const std::string& path) { return ZQFilePath(path).IsDirectory(); }
bool ZQIsFile(const std::string& path) { return ZQFilePath(path).IsFile(); }
bool ZQIsReadable(const std::string& path) { return ZQFilePath(path).IsReadable(); }
bool ZQIsWritable(const std::string& path) { return ZQFilePath(path).IsWritable(); }
bool ZQIsLink(const std::string&) { return false; }
uint32_t ZQFileSize(const std::string& path) { return ZQFilePath(path).GetSize(); }
bool ZQRemoveFile(const std::string& path) { return remove(ToSystemPath(path).c_str()) == 0; }

std::string ZQGetTempDirectory() {
  // Once-made and deleted at exit; code running after that gets "".
  static ZQOnceStatic<std::string> directory;
  const std::string* made = directory.GetWith(&FindTempDirectory);
  return made ? *made : std::string();
}

std::string ZQTempFileName() {
  char buffer[32];
  // The time takes at most 11 characters and the remainder 2, well inside 32 bytes.
  snprintf(buffer, sizeof buffer, "%d%d", static_cast<int32_t>(time(nullptr)), rand() % 100);
  return buffer;
}

ZQFilePath::ZQFilePath(const std::string& path) { Assign(path); }

ZQFilePath::ZQFilePath(const std::string& directory, const std::string& name) { Assign(directory, name); }

ZQFilePath::ZQFilePath(const std::string& path, int mode) {
  Assign(path);
  // Any existing entry, a directory included, is left as it is.
  if (Exists()) return;
  // O_EXCL: never follow a symbolic link or truncate a file that appeared
  // since the status was read.
  const int fd = open(ToSystemPath(GetFullPath()).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                      static_cast<mode_t>(mode));
  if (fd >= 0) {
    // The Exists test above cached "missing", so the status must be re-read to see the new file.
    // When open fails, that stale "missing" stays cached.
    Refresh();
    close(fd);
  }
}

ZQFilePath::ZQFilePath(const ZQFilePath& other) { *this = other; }

ZQFilePath& ZQFilePath::operator=(const ZQFilePath& other) {
  if (this == &other) return *this;
  // Only the path parts are copied, and the new Impl starts with statusRead false. This is also
  // why the copy constructor works while impl_ is still null.
  auto impl = std::make_unique<Impl>();
  impl->directory = other.impl_->directory;
  impl->name = other.impl_->name;
  impl->rooted = other.impl_->rooted;
  impl_ = std::move(impl);
  return *this;
}

ZQFilePath::~ZQFilePath() = default;

bool ZQFilePath::Assign(const std::string& path) {
  impl_ = MakeImpl(path);
  return true;
}

bool ZQFilePath::Assign(const std::string& directory, const std::string& name) {
  std::string d(directory), n(name);
  ZQNormalizePath(d);
  ZQNormalizePath(n);
  // A directory that is the root itself ("/" or "\") normalises to the
  // empty text; the name then lies under the root.
  const bool root = d.empty() && !directory.empty() && (directory[0] == '/' || directory[0] == '\\');
  // Assign("/", "x") gives the rooted "\x"; Assign("", "x") gives the plain name "x", relative to
  // the current directory.
  if (!d.empty() || root)
    impl_ = MakeImpl(d + '\\' + n);
  else
    impl_ = MakeImpl(n);
  return true;
}

// Copying keeps only the path parts (see operator=), so assigning a copy back discards the cached
// status.
bool ZQFilePath::Refresh() {
  *this = ZQFilePath(*this);
  return true;
}

std::string ZQFilePath::GetDirectory() const { return impl_->directory; }
std::string ZQFilePath::GetName() const { return impl_->name; }
std::string ZQFilePath::GetFullPath() const { return FullPath(*impl_); }

bool ZQFilePath::Exists() {
  Impl& impl = *impl_;
  if (!impl.statusRead) {
    // Only the first call reaches stat; a failed stat is cached as "does not exist" until the
    // cache is dropped.
    impl.exists = stat(ToSystemPath(FullPath(impl)).c_str(), &impl.status) == 0;
    impl.statusRead = true;
  }
  return impl.exists;
}

// Directory and regular file are tested by file type, not by single bits:
// other types (sockets, devices) share bits with these two.
bool ZQFilePath::IsDirectory() { return Exists() && S_ISDIR(impl_->status.st_mode); }
bool ZQFilePath::IsFile() { return Exists() && S_ISREG(impl_->status.st_mode); }
bool ZQFilePath::IsReadable() { return Exists() && (impl_->status.st_mode & S_IRUSR) != 0; }
bool ZQFilePath::IsWritable() { return Exists() && (impl_->status.st_mode & S_IWUSR) != 0; }
bool ZQFilePath::IsExecutable() { return Exists() && (impl_->status.st_mode & S_IXUSR) != 0; }

uint32_t ZQFilePath::GetSize() {
  if (!Exists()) return 0;
  const off_t size = impl_->status.st_size;
  // A 5 GiB file (5368709120 bytes) gives 4294967295.
  return size > static_cast<off_t>(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(size);
}

bool ZQFilePath::Remove() {
  if (remove(ToSystemPath(GetFullPath()).c_str()) != 0) return false;
  // Without this, Exists would still report the status cached before the removal.
  Refresh();
  return true;
}

std::vector<std::string> ZQFilePath::ListDirectory() {
  std::string directory;
  // A path that is not a directory, or does not exist, lists its directory part. With no directory
  // part, a rooted name lists "\" (system "/") and a plain name lists ".".
  if (IsDirectory())
    directory = GetFullPath();
  else if (!impl_->directory.empty())
    directory = impl_->directory;
  else
    directory = std::string(1, impl_->rooted ? '\\' : '.');
  std::vector<std::string> names;
  // Each name is copied into the vector before closedir, since readdir's records belong to the
  // directory stream.
  DIR* dir = opendir(ToSystemPath(directory).c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
  closedir(dir);
  return names;
}

}  // namespace ZQPlatform
