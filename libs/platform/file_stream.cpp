#include "platform/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ZQPlatform {

namespace {

int OpenFile(const char* path, int flags) {
  if (path == nullptr) return -1;
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void CloseFile(int fd) {
  // Descriptors 0, 1 and 2 belong to the process, never to a stream.
  if (fd > 2) ::close(fd);
}

// On this platform every descriptor is already binary: nothing to switch.
void SetBinaryMode(int) {}

}  // namespace

// -------------------------------------------------------------- zqifstream

zqifstream::zqifstream(const char* path) { Open(path); }

zqifstream::~zqifstream() {
  if (zqifstream::DoClose()) ResetWindow();
}

bool zqifstream::Reposition(int64_t offset) {
  if (m_fd == -1 || m_fd == 0) return false;
  if (::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0) return false;
  EmptyWindow();
  m_position = offset;
  m_endFlag = false;
  return Fill();
}

int64_t zqifstream::Size() {
  if (m_fd == -1 || m_fd == 0) return 0;
  // The descriptor stands just after the current window; the window itself
  // is left alone, so Tell and the next byte do not change.
  off_t here = ::lseek(m_fd, 0, SEEK_CUR);
  if (here < 0) return 0;  // not seekable (a pipe): the stream stays as it is
  off_t size = ::lseek(m_fd, 0, SEEK_END);
  if (::lseek(m_fd, here, SEEK_SET) < 0) {
    // The data can no longer be read where it stood.
    m_cachedSize = 0;
    m_sizeKnown = true;
    m_cursor = m_end;
    m_endFlag = true;
    return 0;
  }
  m_cachedSize = size < 0 ? 0 : static_cast<uint32_t>(size);
  m_sizeKnown = true;
  return m_cachedSize;
}

bool zqifstream::DoOpen(const char* path) {
  m_fd = OpenFile(path, O_RDONLY);
  // A directory opens for reading on Linux, and its size then reads as
  // garbage; treat it as the file that cannot be opened that it is.
  struct stat status;
  if (m_fd > 2 && fstat(m_fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    CloseFile(m_fd);
    m_fd = -1;
  }
  return m_fd != -1;
}

bool zqifstream::DoClose() {
  if (m_fd == 0) return false;
  CloseFile(m_fd);
  m_fd = -1;
  m_endFlag = true;
  ClearPushedBackLine();
  return true;
}

bool zqifstream::Fill() {
  if (m_fd == -1) return false;
  ssize_t n;
  do {
    n = ::read(m_fd, m_start, kBufferSize);
  } while (n < 0 && errno == EINTR);
  return NewWindow(n > 0 ? static_cast<size_t>(n) : 0);
}

bool zqifstream::OpenDescriptor(int fd, bool closeFirst) {
  if (closeFirst && !DoClose()) return false;
  ResetWindow();
  m_fd = fd;
  m_endFlag = fd == -1;
  if (fd == -1) return false;
  SetBinaryMode(fd);
  return true;
}

// -------------------------------------------------------------- zqofstream

zqofstream::zqofstream(const char* path) { Open(path); }

zqofstream::zqofstream(int fd) { OpenDescriptor(fd, false); }

zqofstream::~zqofstream() {
  zqofstream::Flush();
  zqofstream::DoClose();
  ResetWindow();
}

bool zqofstream::DoOpen(const char* path) {
  m_fd = OpenFile(path, O_WRONLY | O_CREAT | O_TRUNC);
  return m_fd != -1;
}

void zqofstream::DoClose() {
  CloseFile(m_fd);
  m_endFlag = true;
  m_fd = -1;
}

bool zqofstream::Flush() {
  if (m_fd == -1) return false;
  const unsigned char* p = m_start;
  size_t left = static_cast<size_t>(m_cursor - m_start);
  while (left > 0) {
    ssize_t n = ::write(m_fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      m_endFlag = true;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  m_position += m_cursor - m_start;
  m_cursor = m_start;
  return !m_endFlag;
}

bool zqofstream::OpenDescriptor(int fd, bool closeFirst) {
  // Pending bytes go to the old descriptor before it is let go.
  Flush();
  if (closeFirst) DoClose();
  ResetWindow();
  m_fd = fd;
  if (fd == -1) return false;
  SetBinaryMode(fd);
  ArmWindow();
  m_endFlag = false;
  return true;
}

bool zqofstream::OpenAppend(const char* path) {
  if (m_fd != -1) {
    Flush();
    CloseFile(m_fd);
  }
  m_fd = OpenFile(path, O_WRONLY | O_APPEND | O_CREAT);
  return m_fd != -1;
}

}  // namespace ZQPlatform
