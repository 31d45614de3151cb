#pragma once
// Path handling: splitting a path into directory and file name, a path
// object that caches the file's status, one-call tests, removal, directory
// listing, the temporary directory and temporary file names.
//
// Text form: both '/' and '\' are accepted as separators and every path the
// functions below produce uses '\' (so "a/b/c.txt" has the directory
// "a\b"). A backslash therefore always counts as a separator, never as a
// file-name byte.
//
// Reaching the file system: only where a path is handed to the operating
// system (status, creation, removal, listing) is every '\' turned into '/'.
// "C:/data/x.sdf" thus names the relative Linux path "C:/data/x.sdf", and
// "/tmp/x" (text "\tmp\x") names "/tmp/x".
//
// Paths without a directory part: the text functions give an empty
// directory both for a plain name ("x.sdf") and for a name directly under
// the root ("/x.sdf"). A ZQFilePath keeps the difference: for a plain name
// the full path and the status test use the name alone (relative to the
// current directory, which ListDirectory then lists); for a name under the
// root both use "\" + name (the file "/x.sdf", listing "/").

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZQPlatform {

// In place: every '/' becomes '\', then one trailing '\' is removed.
void ZQNormalizePath(std::string& path);

// Splits the normalised path at its last separator (ignoring a trailing
// one) into the directory (without trailing '\', maybe empty) and the name.
void ZQSplitPath(const std::string& path, std::string& directory, std::string& name);
std::string ZQPathDirectory(const std::string& path);
std::string ZQPathFileName(const std::string& path);

bool ZQPathExists(const std::string& path);
bool ZQIsDirectory(const std::string& path);
bool ZQIsFile(const std::string& path);
// The owner's read / write permission bits.
bool ZQIsReadable(const std::string& path);
bool ZQIsWritable(const std::string& path);
// False, always.
bool ZQIsLink(const std::string& path);
// Size in bytes, 0 when the path does not exist; sizes beyond 32 bits are
// given as 4294967295.
uint32_t ZQFileSize(const std::string& path);
bool ZQRemoveFile(const std::string& path);

// The temporary directory, found once: the environment variable "TEMP",
// else "TMP", else "TMPDIR", else "/tmp" when it exists, else "/var/tmp"
// when it exists, else the empty string.
std::string ZQGetTempDirectory();

// The current time (as a 32-bit signed number) followed by rand() % 100,
// in decimal. Two calls in the same second may give the same name.
std::string ZQTempFileName();

class ZQFilePath {
 public:
  explicit ZQFilePath(const std::string& path);
  ZQFilePath(const std::string& directory, const std::string& name);
  // Creates the path as an empty file (permissions mode, as for open(2))
  // when it does not exist. An existing file, or a symbolic link (even a
  // dangling one), is never followed, truncated or replaced.
  ZQFilePath(const std::string& path, int mode);
  ZQFilePath(const ZQFilePath& other);
  ZQFilePath& operator=(const ZQFilePath& other);
  ~ZQFilePath();

  // Replace the path; the cached status is forgotten. Return true.
  bool Assign(const std::string& path);
  bool Assign(const std::string& directory, const std::string& name);
  // The same path again, with the cached status forgotten.
  bool Refresh();

  std::string GetDirectory() const;
  std::string GetName() const;
  std::string GetFullPath() const;

  // The status is read on the first query and cached until Refresh, Remove
  // or a new assignment.
  bool Exists();
  bool IsDirectory();
  bool IsFile();
  bool IsReadable();
  bool IsWritable();
  bool IsExecutable();
  uint32_t GetSize();
  bool IsLink() const { return false; }

  // Removes the file (or empty directory); on success refreshes and gives
  // true.
  bool Remove();

  // The entry names of the directory (the path itself when it is a
  // directory, else its directory part), "." and ".." included, in the
  // order the system gives them; empty when it cannot be read.
  std::vector<std::string> ListDirectory();

 // The cached status and the two parts; defined with the implementation.
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace ZQPlatform
