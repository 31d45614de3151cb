/*
 * Keeps the installed binary-format services in one process-wide record guarded by a mutex. The
 * setter replaces the whole record, and the getter returns a copy.
 */
#include "chem/model/binary_seam.h"

#include <mutex>

namespace ROVeza {

namespace {

std::mutex g_lock;
ZQBinaryMolServices g_services;

}  // namespace

void ZQSetBinaryMolServices(const ZQBinaryMolServices& services) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_services = services;
}

ZQBinaryMolServices ZQGetBinaryMolServices() {
  std::lock_guard<std::mutex> lock(g_lock);
  return g_services;
}

bool ZQHasBinaryMolServices() {
  // One snapshot is tested, so all five pointers come from the same installation.
  const ZQBinaryMolServices s = ZQGetBinaryMolServices();
  return s.writeMol != nullptr && s.writeMCMol != nullptr && s.readMol != nullptr &&
         s.readMCMol != nullptr && s.packingHandler != nullptr;
}

}  // namespace ROVeza
