// The run header's members that take a command-line interface.
#include <string>

#include "platform/memory_stream.h"
#include "system/container.h"
#include "system/error_handler.h"
#include "system/interface/interface.h"
#include "system/interface/parameter_text.h"
#include "system/version.h"

namespace ZQSystem {

// The command line is argv[1] onward joined by single blanks, and argv[0] is left out. A null
// entry still adds its blank: {"tool", "-a", nullptr, "x"} gives "-a  x".
ZQHeader::ZQHeader(int argc, char** argv, const char* program, const char* version, const char* comment,
                   const ZQInterface& itf, const ZQHeader* parent) {
  // With no arguments the header is still built, with an empty command line.
  if (argc == 0) ZQGlobalErrorHandler.Warning("Warning: no command line arguments in ZQHeader construction.");
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    if (argv[i]) commandLine += argv[i];
  }
  SetProgram(program ? program : "");
  SetVersion(version ? version : "");
  SetCommandLine(commandLine);
  SetInterface(itf);
  SetComment(comment ? comment : "");
  SetDateNow();
  SetZQRelease(ZQGetVersion());
  SetZQVersion(ZQGetReleaseDate());
  SetPlatform(ZQGetPlatform());
  if (parent) AddHistory(*parent);
}

void ZQHeader::SetInterface(const ZQInterface& itf) {
  ZQPlatform::zqosstream text;
  // The interface is kept as the text ZQWriteInterfaceSettings writes, stored under the key "itf".
  ZQWriteInterfaceSettings(itf, text, true);
  SetData<std::string>("itf", text.GetString());
}

}  // namespace ZQSystem
