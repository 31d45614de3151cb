#pragma once
// Runs a helper program of tests/system/tools as a child process and
// collects its exit code and its standard output and error (merged).
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace systest {

struct ChildResult {
  int exitCode = -1;   // -1 when the child did not exit normally
  std::string output;  // standard output and standard error, merged
};

inline ChildResult RunTool(const std::string& tool, const std::string& args = "") {
  ChildResult r;
  const std::string cmd = std::string(VK_TEST_TOOL_DIR) + "/" + tool + " " + args + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.output.append(buf, n);
  const int status = pclose(pipe);
  if (status != -1 && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  return r;
}

}  // namespace systest
