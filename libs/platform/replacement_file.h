#pragma once
// An output file written under a temporary name beside the file it stands
// for and renamed over that file once the output is complete, so that output
// that fails half-way leaves the file that was there as it was, and no
// half-written file under its name.

#include <string>

namespace ZQPlatform {

class ZQReplacementFile {
 public:
  ZQReplacementFile() = default;
  ZQReplacementFile(const ZQReplacementFile&) = delete;
  ZQReplacementFile& operator=(const ZQReplacementFile&) = delete;
  // Removes the temporary file when it was not put in place.
  ~ZQReplacementFile();

  // Makes the temporary file in the directory of the file that path names
  // (of the file a symbolic link leads to), under a name made at random and
  // created exclusively, with the permissions of the file it replaces (a
  // new file gets 0644 less the process's umask), and returns its
  // descriptor, open for writing; the caller owns the descriptor. -1 where
  // path names anything but a regular file or nothing (a device such as
  // /dev/null, a pipe, a directory, a dangling link), a file the process may
  // not write, a file of another owner (unless the process is the super-
  // user, who may give it back), and where no file can be made in that
  // directory: such a path is written in place, if at all.
  //
  // Until it is put in place or discarded, the temporary file is removed
  // when the process ends through exit (a fatal message) and when a signal
  // that ends it by default (SIGHUP, SIGINT, SIGTERM) arrives while its
  // default action is set; the signal then ends the process as it would
  // have. One replacement at a time is so looked after: a second one made
  // while the first is pending is not.
  int Create(const std::string& path);

  // Renames the temporary file over the file it stands for. False, with the
  // temporary file removed, when the rename fails or none was made.
  bool PutInPlace();

  // Removes the temporary file, if any.
  void Discard();

  bool Pending() const { return !m_temporary.empty(); }
  const std::string& TemporaryPath() const { return m_temporary; }
  // The file that the temporary one replaces: the path given, or the file
  // its symbolic link leads to.
  const std::string& TargetPath() const { return m_target; }

 private:
  std::string m_target;
  std::string m_temporary;
  bool m_guarded = false;
};

}  // namespace ZQPlatform
