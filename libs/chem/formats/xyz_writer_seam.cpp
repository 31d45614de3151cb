/*
 * Keeps the XYZ writer in an atomic function pointer that starts at ZQWriteXYZMol. Setting,
 * getting and calling each store or load it once, and a call with none installed warns and marks
 * the stream failed.
 */
#include "chem/formats/xyz_writer_seam.h"

#include <atomic>
#include <string>

#include "chem/formats/mol_stream.h"
#include "chem/formats/xyz_format.h"
#include "system/error_handler.h"

namespace ROVeza {

namespace {
// The XYZ format's own writer until another is installed.
std::atomic<ZQXYZWriterFn> g_writer{&ZQWriteXYZMol};
}  // namespace

void ZQSetXYZWriter(ZQXYZWriterFn writer) { g_writer = writer; }

ZQXYZWriterFn ZQGetXYZWriter() { return g_writer; }

bool ZQCallXYZWriter(zqmolostream& out, const ZQMolBase& mol, bool first, bool second) {
  // The pointer is loaded once into writer, so the test and the call use the same value.
  if (ZQXYZWriterFn writer = g_writer) return writer(out, mol, first, second);
  ZQSystem::ZQGlobalErrorHandler.Warning(std::string("No writer for XYZ format is available."));
  out.MarkWriteFailed();
  return false;
}

}  // namespace ROVeza
