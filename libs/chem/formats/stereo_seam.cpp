/*
 * Keeps one process-wide table of the three stereo steps, holding the notation library's functions
 * until a caller installs others or resets it. ZQStereoFromCoordinates skips molecules with null
 * geometry and otherwise runs chiral marks, then bond stereo over every bond, then atom stereo, or
 * none of them when any step is null.
 */
#include "chem/formats/stereo_seam.h"

#include <atomic>
#include <string>

#include "chem/geometry/null_geometry.h"
#include "chem/notation/chirality.h"
#include "system/error_handler.h"

namespace ROVeza {

namespace {
ZQStereoFromCoordsServices DefaultServices() {
  ZQStereoFromCoordsServices s;
  s.markChiral = &ZQMarkChiralAtomsAndBonds;
  s.bondStereo = &ZQSetBondStereoFromCoordinates;
  s.atomStereo = &ZQSetAtomStereoFromCoordinates;
  return s;
}

ZQStereoFromCoordsServices& Services() {
  static ZQStereoFromCoordsServices services = DefaultServices();
  return services;
}
std::atomic<bool> g_reported{false};
}  // namespace

void ZQSetStereoFromCoordsServices(const ZQStereoFromCoordsServices& services) { Services() = services; }

void ZQResetStereoFromCoordsServices() { Services() = DefaultServices(); }

ZQStereoFromCoordsServices ZQGetStereoFromCoordsServices() { return Services(); }

void ZQStereoFromCoordinates(ZQMolBase& mol) {
  if (ZQHasNullGeometry(mol)) return;
  const ZQStereoFromCoordsServices& s = Services();
  if (!s.markChiral || !s.bondStereo || !s.atomStereo) {
    // exchange returns the old flag, so only the first call that finds a null step warns, even
    // across threads; every later call returns without a word.
    if (!g_reported.exchange(true))
      ZQSystem::ZQGlobalErrorHandler.Warning(
          std::string("Stereo from 3D coordinates is not available; stereo of 3D molecules is not written."));
    return;
  }
  s.markChiral(mol);
  s.bondStereo(mol, nullptr);
  s.atomStereo(mol);
}

}  // namespace ROVeza
