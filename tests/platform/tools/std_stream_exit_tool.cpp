// Writes to the standard streams in the ways the tests check and ends in
// the way the first argument names:
//   endline  "x" and ZQEndLine on standard output
//   return   text in main and at exit, none flushed; returns 0
//   exit1    the same, ending with exit(1) as a fatal message does
// With VK_EARLY_TEXT set in the environment, text is also written before main.
//   cat      standard input copied line by line as "[line]" after Close
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/init_order.h"
#include "platform/standard_streams.h"

using ZQPlatform::zqstderr;
using ZQPlatform::zqstdin;
using ZQPlatform::zqstdout;

namespace {

bool g_exitText = false;

bool EarlyText() { return std::getenv("VK_EARLY_TEXT") != nullptr; }

// Runs before every other initialiser of the process, the standard streams'
// own start-up included: the streams must already work.
__attribute__((constructor(101))) void WriteVeryEarly() {
  if (EarlyText()) zqstderr << "err-early|";
}

// A static object built before main and destroyed at exit, after the exit
// hook registered in main.
struct WritesAtExit {
  WritesAtExit() {
    if (EarlyText()) zqstdout << "early|";
  }
  ~WritesAtExit() {
    if (g_exitText) zqstdout << "static" << '\n';
  }
} g_writesAtExit;

void ExitHook() { zqstdout << "hook|"; }

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  if (std::strcmp(mode, "endline") == 0) {
    zqstdout << "x" << ZQPlatform::ZQEndLine;
    return 0;
  }
  if (std::strcmp(mode, "cat") == 0) {
    zqstdin.Close();  // refused: standard input stays readable
    std::string line;
    while (zqstdin.ReadLine(line, 1000)) zqstdout << "[" << line << "]";
    zqstdout << '\n';
    return 0;
  }
  if (std::strcmp(mode, "return") == 0 || std::strcmp(mode, "exit1") == 0) {
    zqstdout << "start|";
    g_exitText = true;
    std::atexit(ExitHook);
    zqstdout << "main|";
    zqstderr << "err-main";
    if (std::strcmp(mode, "exit1") == 0) std::exit(1);
    return 0;
  }
  zqstderr << "unknown mode" << ZQPlatform::ZQEndLine;
  return 2;
}
