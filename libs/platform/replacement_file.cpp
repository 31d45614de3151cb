#include "platform/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ZQPlatform {

namespace {

// The signals that end a process by default and that a user or the system
// sends to stop a program (a hang-up, Ctrl-C, kill).
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGTERM};
constexpr std::size_t kEndingSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

// The temporary file removed at exit or on an ending signal. Plain static
// storage: the signal handler reads it, and may call nothing but
// async-signal-safe functions.
char g_guardedPath[PATH_MAX];
volatile std::sig_atomic_t g_guarded = 0;
bool g_handlerSet[kEndingSignalCount] = {};
bool g_exitHookSet = false;

// Of the file name kept in the temporary name, so that the name (a dot, the
// name, a dot and six random characters) stays within the 255 bytes a name
// of the usual file systems may have.
constexpr std::size_t kNameKept = 200;

void RemoveGuarded() {
  if (!g_guarded) return;
  g_guarded = 0;
  ::unlink(g_guardedPath);
}

extern "C" void OnEndingSignal(int signal) {
  const int saved = errno;
  RemoveGuarded();
  // The handler was set with SA_RESETHAND, so the action is the default
  // again: raised anew, the signal ends the process as it would have, once
  // this handler returns.
  ::raise(signal);
  errno = saved;
}

extern "C" void RemoveGuardedAtExit() { RemoveGuarded(); }

// Looks after the file at path until Unguard; false when another file is
// looked after already or the path is too long to keep.
bool Guard(const std::string& path) {
  if (g_guarded || path.size() >= sizeof g_guardedPath) return false;
  std::memcpy(g_guardedPath, path.c_str(), path.size() + 1);
  if (!g_exitHookSet) g_exitHookSet = std::atexit(RemoveGuardedAtExit) == 0;
  // The path is whole before the handler may read it.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_guarded = 1;
  for (std::size_t i = 0; i < kEndingSignalCount; ++i) {
    struct sigaction current {};
    g_handlerSet[i] = false;
    // A signal the process ignores (a run under nohup) or handles itself
    // is left as it is.
    if (::sigaction(kEndingSignals[i], nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    g_handlerSet[i] = ::sigaction(kEndingSignals[i], &action, nullptr) == 0;
  }
  return true;
}

void Unguard() {
  g_guarded = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  for (std::size_t i = 0; i < kEndingSignalCount; ++i) {
    if (!g_handlerSet[i]) continue;
    g_handlerSet[i] = false;
    struct sigaction current {};
    // The default action comes back, unless someone set another meanwhile.
    if (::sigaction(kEndingSignals[i], nullptr, &current) == 0 && current.sa_handler == OnEndingSignal) {
      struct sigaction action {};
      action.sa_handler = SIG_DFL;
      sigemptyset(&action.sa_mask);
      ::sigaction(kEndingSignals[i], &action, nullptr);
    }
  }
}

// The permission bits a new file gets from open(2) with mode 0644. The mask
// can only be read by setting it, so it is set back at once; no other
// thread should make files meanwhile.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0644 & ~mask;
}

}  // namespace

ZQReplacementFile::~ZQReplacementFile() { Discard(); }

int ZQReplacementFile::Create(const std::string& path) {
  Discard();
  if (path.empty()) return -1;
  std::string target = path;
  struct stat file {};
  bool exists = false;
  if (::lstat(path.c_str(), &file) == 0) {
    if (S_ISLNK(file.st_mode)) {
      char* resolved = ::realpath(path.c_str(), nullptr);
      if (resolved == nullptr) return -1;
      target = resolved;
      std::free(resolved);
      if (::stat(target.c_str(), &file) != 0) return -1;
    }
    // A file the process may not write (read-only) is not replaced either:
    // written in place, it is refused as it would be without replacement.
    // Nor is a file of another owner, unless the process may give it back
    // to its owner: written in place it stays that owner's, and a folder
    // with the sticky bit would refuse the rename.
    if (!S_ISREG(file.st_mode) || ::access(target.c_str(), W_OK) != 0) return -1;
    if (file.st_uid != ::geteuid() && ::geteuid() != 0) return -1;
    exists = true;
  } else if (errno != ENOENT) {
    return -1;
  }

  const std::size_t slash = target.rfind('/');
  const std::string directory = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string pattern = directory + "." + name.substr(0, kNameKept) + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  const std::string temporary(buffer.data());

  mode_t mode = NewFileMode();
  if (exists) {
    // The file that replaces another keeps its owner, group and permissions
    // where the process may give them.
    if (file.st_uid != ::geteuid() || file.st_gid != ::getegid()) {
      if (::fchown(fd, file.st_uid, file.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), file.st_gid) != 0) {
      }
    }
    mode = file.st_mode & 0777;
  }
  if (::fchmod(fd, mode) != 0) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return -1;
  }
  m_target = target;
  m_temporary = temporary;
  m_guarded = Guard(m_temporary);
  return fd;
}

bool ZQReplacementFile::PutInPlace() {
  if (m_temporary.empty()) return false;
  const bool placed = ::rename(m_temporary.c_str(), m_target.c_str()) == 0;
  if (!placed) ::unlink(m_temporary.c_str());
  if (m_guarded) Unguard();
  m_guarded = false;
  m_temporary.clear();
  return placed;
}

void ZQReplacementFile::Discard() {
  if (m_temporary.empty()) return;
  if (m_guarded) Unguard();
  m_guarded = false;
  ::unlink(m_temporary.c_str());
  m_temporary.clear();
}

}  // namespace ZQPlatform
