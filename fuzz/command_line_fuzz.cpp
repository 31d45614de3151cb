// Command-line parsing of arbitrary argument vectors against the program's
// own interface definition, and parameter-file reading of arbitrary text.
// Errors are not fatal and messages are not printed, so every problem path
// runs to its end.
//
// Input: the first byte chooses the reader (even: command line, odd:
// parameter file); the rest is the argument vector, arguments separated by
// NUL bytes, or the parameter file's text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/memory_stream.h"
#include "system/error_handler.h"
#include "system/interface/command_line.h"
#include "system/interface/definition_language.h"
#include "system/interface/parameter_file.h"
#include "vokrani/interface_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    ZQSystem::ZQGlobalErrorHandler.SetErrorsFatal(false);
    ZQSystem::ZQGlobalErrorHandler.SetLevel(ZQSystem::ZQErrorLevel::Fatal);
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;

  ZQSystem::ZQInterface itf;
  if (!ZQSystem::ZQConfigureFromText(itf, vokrani::kInterfaceText)) __builtin_trap();

  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 1) != 0) {
    ZQPlatform::zqisstream in(rest);
    ZQSystem::ZQReadParameterFile(itf, in, (data[0] & 2) != 0, 5);
    return 0;
  }

  std::vector<std::string> args{"vokrani"};
  size_t start = 0;
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || rest[i] == '\0') {
      args.emplace_back(rest, start, i - start);
      start = i + 1;
    }
  }
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  ZQSystem::ZQParseArguments(itf, static_cast<int>(args.size()), argv.data(), nullptr, 5);
  return 0;
}
