#pragma once
// Runs one of the test helper programs (built into VK_TEST_TOOL_DIR) as a
// child process and collects what it wrote and how it ended.

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace vk_test_support {

struct ToolResult {
  bool started = false;
  bool exited = false;  // ended through exit or a return from main
  int exitCode = -1;
  int signal = 0;       // the signal that ended it, when not exited
  std::string out;      // everything written to standard output
  std::string err;      // everything written to standard error
};

// How a helper program is started, beyond its arguments.
struct ToolOptions {
  std::string argv0;        // argv[0]; the path when empty
  std::string workDir;      // working directory; the caller's when empty
  std::string stdinPath = "/dev/null";  // file read as standard input
  bool replaceEnv = false;  // run with `env` alone instead of the caller's environment
  std::vector<std::string> env;  // NAME=value entries, used when replaceEnv is set
};

// Runs `path` with `args` (argv[1]...) as `options` says and collects what it
// wrote to standard output and standard error.
inline ToolResult RunTool(const std::string& path, const std::vector<std::string>& args,
                          const ToolOptions& options) {
  ToolResult result;
  int outPipe[2], errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0) return result;
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, options.stdinPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  if (!options.workDir.empty())
    posix_spawn_file_actions_addchdir_np(&actions, options.workDir.c_str());
  std::vector<std::string> texts{options.argv0.empty() ? path : options.argv0};
  texts.insert(texts.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<std::string> envTexts = options.env;
  std::vector<char*> envp;
  if (options.replaceEnv) {
    // The sanitizers of the test build read their options from the
    // environment; keep them even in a replaced one.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
      if (const char* value = getenv(name)) envTexts.push_back(std::string(name) + "=" + value);
    for (std::string& text : envTexts) envp.push_back(text.data());
    envp.push_back(nullptr);
  }
  pid_t pid = -1;
  int spawnError = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(),
                               options.replaceEnv ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  close(outPipe[1]);
  close(errPipe[1]);
  if (spawnError == 0) {
    // Read both pipes together so that neither can fill up and stall the child.
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    char buffer[4096];
    while (open > 0) {
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || fds[i].revents == 0) continue;
        ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
          sinks[i]->append(buffer, static_cast<size_t>(n));
        } else {
          fds[i].fd = -1;
          --open;
        }
      }
    }
    int status = 0;
    if (waitpid(pid, &status, 0) == pid) {
      result.started = true;
      if (WIFEXITED(status)) {
        result.exited = true;
        result.exitCode = WEXITSTATUS(status);
      } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
      }
    }
  }
  close(outPipe[0]);
  close(errPipe[0]);
  return result;
}

// Runs `path` with `args` (argv[1]...), standard input empty.
inline ToolResult RunTool(const std::string& path, const std::vector<std::string>& args = {}) {
  return RunTool(path, args, ToolOptions{});
}

// Path of a helper program built for the tests.
inline std::string ToolPath(const std::string& name) { return std::string(VK_TEST_TOOL_DIR) + "/" + name; }

}  // namespace vk_test_support
