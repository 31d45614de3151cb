/*
 * Computes root-mean-square deviations between the coordinates of two molecules, or between a
 * reference and each conformer of a multi-conformer molecule. Atoms are paired by an explicit
 * match, in atom order, or by every automorphism match of the reference against the fit molecule,
 * keeping the lowest value. The ZQRMSD forms work on copies, so hydrogen removal does not touch
 * the caller's molecules. Every path gathers paired coordinates into flat x,y,z arrays for the
 * superposition routines, which can write a nine-value rotation and a three-value translation.
 */
#include "chem/notation/mol_rmsd.h"

#include <algorithm>
#include <memory>

#include "chem/geometry/superposition.h"
#include "chem/model/graph_handles.h"
#include "chem/model/work_array.h"
#include "chem/notation/query_expressions.h"
#include "chem/notation/substructure_search.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "system/error_handler.h"

namespace ROVeza {

using ZQSystem::ZQGlobalErrorHandler;
using ZQSystem::ZQIterHolder;

namespace {

// Point arrays: up to 1024 points on the stack, more on the heap.
using Points = ZQWorkArray<float, 3 * 1024>;

// Only warns; the pointers are still passed on.
void WarnNonOverlayOutputs(bool overlay, const double* rotation, const double* translation) {
  if (!overlay && (rotation || translation))
    ZQGlobalErrorHandler.Warning("%s", "Passing rotation matrix to non-overlay RMSD");
}

void WarnAutomorphWithHydrogens() {
  ZQGlobalErrorHandler.Warning("%s", "Using automorph=true and heavyOnly=false in ZQRMSD.");
  ZQGlobalErrorHandler.Warning(
      "%s", "In some cases, this can lead to long runtimes due to a large number of automorph matches.");
}

void WarnDifferentSize() {
  ZQGlobalErrorHandler.Warning("%s", "Attempting to calculate RMS between molecules of different size");
}

// Fills the pattern side (from ref) and, when target is given, the target
// side of the match's pairs; returns the pair count.
unsigned FillPairs(const ZQMolBase& ref, const ZQMolBase* target, const ZQMatchBase& match,
                   float* a, float* b) {
  // Pair i occupies floats 3i to 3i+2 of each array, so each needs three floats per pair; either
  // side is skipped by passing null.
  unsigned i = 0;
  for (ZQIterHolder<ZQMatchPair<ZQAtomBase>> p(match.AtomPairs()); !p.AtEnd(); ++p, ++i) {
    if (a) ref.GetCoords(p->first, a + 3 * i);
    if (target) target->GetCoords(p->second, b + 3 * i);
  }
  return i;
}

// The coordinates of the molecule's atoms in atom order, read from coords
// (any molecule sharing the atom indices); at most limit atoms.
unsigned GatherAtoms(const ZQMolBase& atoms, const ZQMolBase& coords, float* out, unsigned limit) {
  unsigned i = 0;
  for (ZQIterHolder<ZQAtomBase> a(atoms.IterAtoms()); !a.AtEnd() && i < limit; ++a, ++i)
    coords.GetCoords(a.Target(), out + 3 * i);
  return i;
}

void RemoveHydrogens(ZQMolBase& mol) { ZQFoldExplicitHydrogens(mol, false, false, false); }

// Hydrogens (or the warnings about keeping them) on both copies, then the
// automorphism search of the reference copy.
std::unique_ptr<ZQSubSearch> AutomorphSearch(ZQMolBase& ref, ZQMolBase& fit, bool heavyOnly) {
  // Hydrogens are removed before the search is built, so neither the search's query nor the fit
  // copy contains them.
  if (heavyOnly) {
    RemoveHydrogens(ref);
    RemoveHydrogens(fit);
  } else {
    WarnAutomorphWithHydrogens();
  }
  auto search = std::make_unique<ZQSubSearch>(ref, ZQAtomOptAutomorph, ZQBondOptAutomorph);
  search->SetMatchLimit(ZQAutomorphMatchLimit);
  return search;
}

// Atom-by-atom pairing of the copies: equal atom counts (checked before any
// hydrogen is removed, else the warning and false), then hydrogens removed
// when asked. Returns the number of atoms that have a partner: removal can
// leave the copies with different counts.
bool PairInAtomOrder(ZQMolBase& ref, ZQMolBase& fit, bool heavyOnly, unsigned& n) {
  if (ref.AtomCount() != fit.AtomCount()) {
    WarnDifferentSize();
    return false;
  }
  if (heavyOnly) {
    RemoveHydrogens(ref);
    RemoveHydrogens(fit);
  }
  n = std::min(ref.AtomCount(), fit.AtomCount());
  return true;
}

}  // namespace

double ZQMatchRMSD(const ZQMolBase& ref, const ZQMolBase& mol, const ZQMatchBase& match,
                   bool overlay, double* rotation, double* translation) {
  WarnNonOverlayOutputs(overlay, rotation, translation);
  // Arrays are sized from the pair count: a match of 5 pairs needs 15 floats per side.
  const unsigned n = match.AtomPairCount();
  Points a(3 * n), b(3 * n);
  const unsigned filled = FillPairs(ref, &mol, match, a.data(), b.data());
  return ZQCoordRMSD(a.data(), b.data(), static_cast<int>(filled), overlay, rotation, translation);
}

bool ZQConfRMSD(const ZQMolBase& ref, const ZQMCMolBase& mcmol, double* rms,
                const ZQMatchBase& match, bool overlay, double* rotations, double* translations) {
  // False for an empty molecule, no conformers or a match with no pairs; rms is then left
  // untouched.
  if (!ref.HasAtoms() || !mcmol.HasAtoms() || mcmol.NumConfs() == 0) return false;
  WarnNonOverlayOutputs(overlay, rotations, translations);
  const unsigned n = match.AtomPairCount();
  Points a(3 * n), b(3 * n);
  // The reference side is filled once; each conformer below overwrites only the target side.
  const unsigned filled = FillPairs(ref, nullptr, match, a.data(), nullptr);
  if (filled == 0) return false;
  // Per-conformer transforms need both arrays: conformer idx writes at rotations + 9*idx and
  // translations + 3*idx, so idx 2 uses offsets 18 and 6. With only one array given, every
  // conformer writes the same place.
  const bool perConf = rotations && translations;
  for (ZQIterHolder<ZQConfBase> c(mcmol.GetConfs()); !c.AtEnd(); ++c) {
    FillPairs(ref, c.Target(), match, nullptr, b.data());
    // rms is indexed by conformer index, not loop position, so it must have room up to the highest
    // index.
    const unsigned idx = c->GetIdx();
    rms[idx] = ZQCoordRMSD(a.data(), b.data(), static_cast<int>(filled), overlay,
                           perConf ? rotations + 9 * idx : rotations,
                           perConf ? translations + 3 * idx : translations);
  }
  return true;
}

double ZQRMSD(const ZQMolBase& ref, const ZQMolBase& fit, bool automorph, bool heavyOnly,
              bool overlay, double* rotation, double* translation) {
  ZQGraphMol refCopy(ref);
  ZQGraphMol fitCopy(fit);
  // -1 is returned when no automorphism match is found or the atom counts differ.
  double result = -1.0;
  if (automorph) {
    const std::unique_ptr<ZQSubSearch> search = AutomorphSearch(*refCopy, *fitCopy, heavyOnly);
    // Each match's transform goes to scratch buffers and is copied out only when that match
    // becomes the best, so the outputs hold the transform of the lowest RMSD.
    double scratchRotation[9], scratchTranslation[3];
    double* rot = overlay && rotation ? scratchRotation : nullptr;
    double* trans = overlay && translation ? scratchTranslation : nullptr;
    bool first = true;
    for (ZQIterHolder<ZQMatchBase> m(search->Match(*fitCopy)); !m.AtEnd(); ++m) {
      const double r = ZQMatchRMSD(search->QueryMolecule(), *fitCopy, *m, overlay, rot, trans);
      // The first match is always taken; later ones replace it only when strictly lower, so ties
      // keep the earlier match.
      if (!first && !(r < result)) continue;
      first = false;
      result = r;
      if (rot) std::copy(rot, rot + 9, rotation);
      if (trans) std::copy(trans, trans + 3, translation);
    }
    return result;
  }
  unsigned n = 0;
  if (!PairInAtomOrder(*refCopy, *fitCopy, heavyOnly, n)) return result;
  Points a(3 * n), b(3 * n);
  // Each copy reads its own coordinates, and only the first n atoms of each take part.
  GatherAtoms(*refCopy, *refCopy, a.data(), n);
  GatherAtoms(*fitCopy, *fitCopy, b.data(), n);
  return ZQCoordRMSD(a.data(), b.data(), static_cast<int>(n), overlay, rotation, translation);
}

bool ZQRMSD(const ZQMolBase& ref, const ZQMCMolBase& mcmol, double* rms, bool automorph,
            bool heavyOnly, bool overlay, double* rotations, double* translations) {
  if (!ref.HasAtoms() || !mcmol.HasAtoms() || mcmol.NumConfs() == 0) return false;
  ZQGraphMol refCopy(ref);
  const std::unique_ptr<ZQMCMolBase> fitCopy(mcmol.DuplicateMCMol());
  if (automorph) {
    const std::unique_ptr<ZQSubSearch> search = AutomorphSearch(*refCopy, *fitCopy, heavyOnly);
    // The matches are found once against the fit copy and rewound for every conformer below.
    ZQIterHolder<ZQMatchBase> matches(search->Match(*fitCopy));
    double scratchRotation[9], scratchTranslation[3];
    double* rot = overlay && rotations ? scratchRotation : nullptr;
    double* trans = overlay && translations ? scratchTranslation : nullptr;
    const bool anyMatch = !matches.AtEnd();
    bool first = true;
    for (ZQIterHolder<ZQConfBase> c(fitCopy->GetConfs()); !c.AtEnd(); ++c) {
      const unsigned idx = c->GetIdx();
      // With matches, a conformer starts at 99999 and a match scoring below that replaces it; with
      // none, every conformer gets -1 and the function still returns true.
      rms[idx] = anyMatch ? 99999.0 : -1.0;
      if (!anyMatch) continue;
      for (matches.ToFirst(); !matches.AtEnd(); ++matches) {
        const double r =
            ZQMatchRMSD(search->QueryMolecule(), *c.Target(), *matches, overlay, rot, trans);
        if (!first && !(r < rms[idx])) continue;
        first = false;
        rms[idx] = r;
        if (rot) std::copy(rot, rot + 9, rotations + 9 * idx);
        if (trans) std::copy(trans, trans + 3, translations + 3 * idx);
      }
    }
    return true;
  }
  unsigned n = 0;
  if (!PairInAtomOrder(*refCopy, *fitCopy, heavyOnly, n)) return false;
  Points a(3 * n), b(3 * n);
  GatherAtoms(*refCopy, *refCopy, a.data(), n);
  const bool perConf = rotations && translations;
  for (ZQIterHolder<ZQConfBase> c(fitCopy->GetConfs()); !c.AtEnd(); ++c) {
    // Atoms are taken from the fit copy, but their coordinates come from conformer c.
    GatherAtoms(*fitCopy, *c.Target(), b.data(), n);
    const unsigned idx = c->GetIdx();
    const int count = static_cast<int>(n);
    // Unless both output arrays are given, no transform is written even if one was: overlay uses
    // the superposition alone, otherwise ZQRootMeanSquare is used without overlay.
    if (perConf)
      rms[idx] = ZQCoordRMSD(a.data(), b.data(), count, overlay, rotations + 9 * idx,
                             translations + 3 * idx);
    else if (overlay)
      rms[idx] = ZQSuperposeCoords(a.data(), b.data(), count, nullptr);
    else
      rms[idx] = ZQRootMeanSquare(a.data(), b.data(), count);
  }
  return true;
}

}  // namespace ROVeza
