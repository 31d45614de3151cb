/*
 * Assigns each atom a hybridization code from its element, formal charge, connectivity a and
 * valence b. Three general rules come before the element tables: valence 1 or less gives 0, an
 * aromatic atom gives 2, and four or more connections give 3. Nitrogen-group atoms also ask
 * ZQIsConjugatedNitrogen, which looks two bonds out to choose between 2 and 3. ZQMarkHybridization
 * stores the codes once per molecule, perceiving aromaticity first because the aromatic rule
 * depends on it.
 */
#include "chem/perceive/hybridization.h"

#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/bond_walk.h"

namespace ROVeza {

namespace {

// By connectivity 1, 2, 3 (index a - 1).
unsigned ByConnectivity(unsigned a, unsigned one, unsigned two, unsigned three) {
  // Example: a neutral carbon with connectivity 2 and valence 4 calls this with one = 0, two = 1,
  // three = 2 and gets 1. Connectivity 0, or above 3, gives 0.
  return a == 1 ? one : a == 2 ? two : a == 3 ? three : 0;
}

// Neutral with valence 3 or 4, or +1 with valence 3, the code is a - 1, so a three-connected
// carbon of valence 4 is 2.
unsigned GroupFourteen(int charge, unsigned a, unsigned b) {
  switch (charge) {
    case -1:
      return b == 3 ? ByConnectivity(a, 1, 2, 3) : 0;
    case 0:
      if (b == 3 || b == 4) return ByConnectivity(a, 0, 1, 2);
      return b == 5 && a == 3 ? 2 : 0;
    case 1:
      return b == 3 ? ByConnectivity(a, 0, 1, 2) : 0;
    default:
      return 0;
  }
}

// Only two connections at charge -1, and three connections neutral at valence 3, ask about
// conjugation: conjugated gives 2, otherwise 3.
unsigned GroupFifteen(const ZQAtomBase* atom, int charge, unsigned a, unsigned b) {
  switch (charge) {
    case -1:
      if (b != 2) return 0;
      if (a == 1) return 2;
      return a == 2 ? (ZQIsConjugatedNitrogen(atom) ? 2 : 3) : 0;
    case 0:
      if (b == 3) {
        if (a == 3) return ZQIsConjugatedNitrogen(atom) ? 2 : 3;
        return ByConnectivity(a, 1, 2, 0);
      }
      return b == 4 || b == 5 ? ByConnectivity(a, 0, 1, 2) : 0;
    case 1:
      return b == 4 ? ByConnectivity(a, 0, 1, 2) : 0;
    default:
      return 0;
  }
}

unsigned Oxygen(int charge, unsigned a, unsigned b) {
  if (charge == 0) {
    if (b == 2) return ByConnectivity(a, 2, 3, 0);
    if (b == 3) return ByConnectivity(a, 1, 2, 3);
    return b == 4 ? ByConnectivity(a, 0, 1, 2) : 0;
  }
  return charge == 1 && b == 3 ? ByConnectivity(a, 1, 2, 3) : 0;
}

unsigned GroupSixteen(int charge, unsigned a, unsigned b) {
  switch (charge) {
    case 0:
      if (a == 1) return b == 2 ? 2 : 0;
      return a == 2 || a == 3 ? 3 : 0;
    case 1:
      if (b == 3) return ByConnectivity(a, 1, 2, 3);
      return b == 5 ? 3 : 0;
    case 2:
      if (b == 3) return 2;
      return b == 4 || b == 5 ? 3 : 0;
    default:
      return 0;
  }
}

// Connectivity is ignored here; a neutral atom of valence 7 is 5, of valence 3 or 5 is 4.
unsigned Halogen(int charge, unsigned b) {
  switch (charge) {
    case -1: return b == 2 ? 4 : 0;
    case 0: return b == 3 || b == 5 ? 4 : b == 7 ? 5 : 0;
    case 1: return b == 2 ? 3 : 0;
    default: return 0;
  }
}

}  // namespace

bool ZQIsConjugatedNitrogen(const ZQAtomBase* atom) {
  int count = 0;
  bool result = false;
  ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
    // Once a match is found, the remaining bonds are passed over.
    if (result) return;
    const ZQAtomBase* y = bond->OtherEnd(atom);
    if (y == nullptr) return;
    const unsigned z = y->GetAtomicNumber();
    if (z == 6 && y->GetFormalCharge() == 1 && y->GetValence() == 3) {
      result = true;
      return;
    }
    // Only neighbours no heavier than oxygen go on to the aromatic and multiple-bond checks.
    if (z != 6 && z > 8) return;
    // An aromatic neighbour adds one to count, and decides at once if it touches an N+.
    if (y->IsAromatic()) {
      ++count;
      ZQForEachBondOfAtom(y, [&](ZQBondBase* yb) {
        const ZQAtomBase* w = yb->OtherEnd(y);
        if (w != nullptr && w->GetAtomicNumber() == 7 && w->GetFormalCharge() == 1) result = true;
      });
      return;
    }
    // The bond back to the nitrogen is excluded, so only y's other multiple bonds count.
    ZQForEachBondOfAtom(y, [&](ZQBondBase* yb) {
      if (yb == bond || yb->GetOrder() <= 1) return;
      const ZQAtomBase* w = yb->OtherEnd(y);
      const unsigned wz = w != nullptr ? w->GetAtomicNumber() : 0;
      if (wz == 7 || wz == 8 || wz == 16) result = true;
    });
    if (result) return;
    // Multiple bonds to other elements each add to count; two of them across all neighbours make
    // the result true.
    ZQForEachBondOfAtom(y, [&](ZQBondBase* yb) {
      if (yb != bond && yb->GetOrder() > 1) ++count;
    });
  });
  return result || count > 1;
}

unsigned ZQAtomHybridization(const ZQAtomBase* atom) {
  const unsigned b = atom->GetValence();
  if (b <= 1) return 0;
  // Aromatic atoms are 2 and four or more connections are 3 whatever the element, so a hypervalent
  // halogen with four or more connections also gets 3.
  if (atom->IsAromatic()) return 2;
  const unsigned a = atom->GetConnectivity();
  if (a >= 4) return 3;
  const int charge = atom->GetFormalCharge();
  switch (atom->GetAtomicNumber()) {
    case 5:
      if (b == 2) return charge == 1 ? 1 : 0;
      if (b == 3) return charge == 0 ? 2 : 0;
      return b == 4 ? 3 : 0;
    case 6: case 14: case 32: case 50: case 82:
      return GroupFourteen(charge, a, b);
    case 7: case 15: case 33: case 51: case 83:
      return GroupFifteen(atom, charge, a, b);
    case 8:
      return Oxygen(charge, a, b);
    case 16: case 34: case 52: case 84:
      return GroupSixteen(charge, a, b);
    case 17: case 35: case 53: case 85:
      return Halogen(charge, b);
    default:
      return 0;
  }
}

bool ZQMarkHybridization(ZQMolBase& mol) {
  // The flag is set before the work starts, so later calls return at once; the codes are refreshed
  // only after the flag has been cleared.
  if (mol.TestFlags(ZQMolFlagHybridization)) return true;
  mol.SetFlags(ZQMolFlagHybridization, true);
  if (!mol.TestFlags(ZQMolFlagAromaticity))
    ZQMarkAromaticAtomsAndBonds(mol, ZQAromaticModelDefault, true, 0, false);
  // Reads the aromatic marks, so it has to run after the aromaticity step above.
  ZQForEachAtomOfMol(mol, [](ZQAtomBase* a) { a->SetHybridization(ZQAtomHybridization(a)); });
  return true;
}

}  // namespace ROVeza
