// The program's interface constructor on the tool's own command line, with
// the vokrani definition text: help requests are answered (exit code 0) and
// a bad command line ends the process (exit code 1) inside the constructor.
// A command line that parses is echoed on standard output as the interface's
// current settings.

#include "platform/standard_streams.h"
#include "system/interface/interface.h"
#include "system/interface/parameter_text.h"
#include "vokrani/interface_text.h"

int main(int argc, char** argv) {
  const ZQSystem::ZQInterface itf(vokrani::kInterfaceText, argc, argv);
  ZQSystem::ZQWriteInterfaceSettings(itf, ZQPlatform::zqstdout, false);
  return 0;
}
