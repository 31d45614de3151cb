#pragma once
// Byte streams over POSIX file descriptors. All descriptors are used in
// binary mode (on this platform there is no text mode to switch off), so a
// file is read and written byte for byte.
#include <string>

#include "platform/stream.h"

namespace ZQPlatform {

struct StandardStreamStorage;

class zqifstream : public zqistream {
 public:
  // Closed: descriptor -1, empty window, end flag set.
  zqifstream() = default;
  // As the default, then Open with the path.
  explicit zqifstream(const char* path);
  explicit zqifstream(const std::string& path) : zqifstream(path.c_str()) {}
  // A file stream owns its descriptor: copying it would close it twice.
  zqifstream(const zqifstream&) = delete;
  zqifstream& operator=(const zqifstream&) = delete;
  ~zqifstream() override;

  // Seeks the descriptor and refills; false (stream unchanged) when the seek
  // fails and on descriptors -1 and 0.
  bool Reposition(int64_t offset) override;
  // The file size (cached in 32 bits); Tell and the next byte are unchanged.
  // 0 on descriptors -1 and 0 and when the descriptor cannot seek.
  int64_t Size() override;
  // Opens the file read-only.
  bool DoOpen(const char* path) override;
  // Refuses descriptor 0 (false, nothing changes). Otherwise closes the
  // descriptor when it is above 2 and leaves the stream at its end.
  bool DoClose() override;
  // Reads up to 65536 bytes into the window.
  bool Fill() override;

  // Takes a descriptor that is already open (closing the current one first
  // when closeFirst is set). The stream owns descriptors above 2.
  bool OpenDescriptor(int fd, bool closeFirst);
  int Descriptor() const { return m_fd; }

 private:
  friend struct StandardStreamStorage;
  // Standard input in its start-up state: descriptor 0, empty window, end
  // flag clear, so the first read calls Fill. Usable in constant
  // initialisation.
  constexpr explicit zqifstream(ConstantInit tag, int fd) : zqistream(tag), m_fd(fd) {
    m_endFlag = false;
  }

  int m_fd = -1;
};

class zqofstream : public zqostream {
 public:
  // Descriptor -1, window armed, end flag clear (see OpenAppend).
  zqofstream() = default;
  // As the default, then Open with the path.
  explicit zqofstream(const char* path);
  explicit zqofstream(const std::string& path) : zqofstream(path.c_str()) {}
  // As the default, then OpenDescriptor(fd, false).
  explicit zqofstream(int fd);
  zqofstream(const zqofstream&) = delete;
  zqofstream& operator=(const zqofstream&) = delete;
  // Flush, close, reset.
  ~zqofstream() override;

  // Creates or truncates the file (permission 0644).
  bool DoOpen(const char* path) override;
  // Closes the descriptor when it is above 2; sets the end flag.
  void DoClose() override;
  // Writes the window to the descriptor. A short write sets the end flag for
  // good: every later Flush returns false (though it still writes) until
  // the stream is reopened.
  bool Flush() override;

  // Takes a descriptor that is already open. The pending bytes are flushed
  // to the old descriptor first; with closeFirst the old one is also closed.
  bool OpenDescriptor(int fd, bool closeFirst);
  // Opens the file for appending (created when missing, permission 0644).
  // The window is neither armed nor the end flag cleared, so this serves a
  // stream made by the default constructor. A descriptor held before is
  // flushed and closed.
  bool OpenAppend(const char* path);
  bool OpenAppend(const std::string& path) { return OpenAppend(path.c_str()); }
  int Descriptor() const { return m_fd; }

 private:
  friend struct StandardStreamStorage;
  // Standard output or error in its start-up state: window armed, end flag
  // clear. Usable in constant initialisation.
  constexpr explicit zqofstream(ConstantInit tag, int fd) : zqostream(tag), m_fd(fd) {
    m_sizeKnown = false;
  }

  int m_fd = -1;
};

}  // namespace ZQPlatform
