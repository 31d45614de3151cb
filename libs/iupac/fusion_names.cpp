/*
 * Names fused ring systems: benzo-fused heterobicycles through an explicit Hantzsch–Widman
 * numbering, ortho-fused pairs by splitting the system at a fusion bond and trying each part as
 * prefix and as base, and three-ring systems joined by two fusion bonds. CompareFusionComponents
 * ranks components using heteroatom counts and three sorted seniority tables, which are searched
 * by binary search. Per-atom locants and marks live in context.atoms, indexed by each copy atom's
 * map number. Trial naming writes locants there, so the callers restore or clear them. Fusion
 * atoms are marked only while their components are named. NameTwoComponentFusion combines the
 * numberings from NameComponentNumberings with FusionBondLetter's side letters to pick the lowest
 * descriptor.
 */
#include "iupac/fusion_names.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_copy.h"
#include "chem/model/mol_impl.h"
#include "chem/perceive/bond_walk.h"
#include "iupac/fusion_periphery.h"
#include "iupac/monocycle_names.h"
#include "iupac/name_dictionary.h"
#include "iupac/naming_seams.h"
#include "iupac/polycycle_names.h"
#include "iupac/ring_keys/ring_skeleton.h"
#include "iupac/ring_numbering.h"
#include "iupac/ring_system.h"
#include "iupac/ring_tables.h"

namespace ZQIUPAC {

// Bare ring keys, each mapped to a size code; a higher code means a more senior component.
// LookupFusionSeniority does a binary search, so the entries must stay in ascending strcmp order
// of key.
const FusionSeniorityRecord RingSizesTable[] = {
    {"*1*****2*****2***1", 106},
    {"*1****2*****2***1", 96},
    {"*1****2*****2**1", 86},
    {"*1***2*(*1)***3*2****3", 666},
    {"*1***2*(*1)**3****4*3*2**4", 6665},
    {"*1***2*(*1)**3***4*3*2***4", 6665},
    {"*1***2*(*1)**3*2****3", 665},
    {"*1***2*(*1)*3*****3*4*2****4", 6666},
    {"*1***2*(*1)*3****4*3*2***4", 6665},
    {"*1***2*****2**1", 76},
    {"*1***2*****2*1", 66},
    {"*1***2****2**1", 75},
    {"*1***2****2*1", 65},
    {"*1***2**3*****3**2*1", 666},
    {"*1**2****2*1", 55},
    {"*1**2****3*2*(*1)**3", 665},
    {"*1**2***3****3*2*1", 655},
    {"*1**2**3****3**2*1", 655},
};
// The entry count is derived from the array itself, so adding or removing rows needs no other
// change.
const unsigned RingSizesTableCount = sizeof RingSizesTable / sizeof RingSizesTable[0];

// Consulted only for components of three or more rings whose bare keys differ, and only after the
// heteroatom counts tie. A higher value is more senior, and the keys must stay in strcmp order.
const FusionSeniorityRecord FusionPriority1[] = {
    {"*1***2*(*1)***3*2****3", 2},
    {"*1***2*(*1)**3****4*3*2**4", 3},
    {"*1***2*(*1)**3***4*3*2***4", 2},
    {"*1***2*(*1)**3*2****3", 2},
    {"*1***2*(*1)*3****4*3*2***4", 1},
    {"*1***2**3*****3**2*1", 3},
    {"*1**2****3*2*(*1)**3", 1},
    {"*1**2***3****3*2*1", 1},
    {"*1**2**3****3**2*1", 2},
};
const unsigned FusionPriority1Count = sizeof FusionPriority1 / sizeof FusionPriority1[0];

// Keyed by the saturated ring key and consulted only when heteroatoms are present. Here a lower
// value is more senior (the opposite of the other two tables), and the keys must stay in strcmp
// order for the binary search.
const FusionSeniorityRecord FusionPriority2[] = {
    {"B1C2CCCCC2CCN1", 1221},
    {"B1CCC2CCCCC2N1", 1212},
    {"C1CCC2C(C1)CCCCN2", 1},
    {"C1CCC2C(C1)CCCCO2", 1},
    {"C1CCC2C(C1)CCCCS2", 1},
    {"C1CCC2C(C1)CCCN2", 2},
    {"C1CCC2C(C1)CCCO2", 1},
    {"C1CCC2C(C1)CCCS2", 1},
    {"C1CCC2C(C1)CCN2", 1},
    {"C1CCC2C(C1)CCO2", 1},
    {"C1CCC2C(C1)CCS2", 1},
    {"C1CCC2C(C1)CNCCCO2", 1515},
    {"C1CCC2C(C1)CNCCN2", 14},
    {"C1CCC2C(C1)CNCCO2", 1414},
    {"C1CCC2C(C1)CNCCS2", 1414},
    {"C1CCC2C(C1)CNCN2", 13},
    {"C1CCC2C(C1)CNN2", 12},
    {"C1CCC2C(C1)COCCCN2", 1551},
    {"C1CCC2C(C1)COCCO2", 14},
    {"C1CCC2C(C1)NCCCCN2", 16},
    {"C1CCC2C(C1)NCCCN2", 15},
    {"C1CCC2C(C1)NCCCO2", 1515},
    {"C1CCC2C(C1)NCCCS2", 1515},
    {"C1CCC2C(C1)NCCN2", 14},
    {"C1CCC2C(C1)NCN2", 13},
    {"C1CCC2C(C1)OCCCO2", 15},
    {"C1CCC2CCCCC2CCNCC1", 3},
    {"C1CCC2CCCCC2NCC1", 1},
    {"C1CCC2CCCCC2OCC1", 1},
    {"C1CCC2CCCCC2SCC1", 1},
    {"C1CCC2CCCNCCCCC2C1", 4},
    {"C1CCC2CCNCCC2C1", 3},
    {"C1CCC2CCNCCCC2C1", 3},
    {"C1CCC2CCNCCCCC2C1", 3},
    {"C1CCC2CCOCCC2C1", 3},
    {"C1CCC2CCOCCCC2C1", 3},
    {"C1CCC2CCSCCC2C1", 3},
    {"C1CCC2CCSCCCC2C1", 3},
    {"C1CCC2CNCC2C1", 2},
    {"C1CCC2CNCCC2C1", 3},
    {"C1CCC2CNCCCC2C1", 2},
    {"C1CCC2CNCCCCC2C1", 2},
    {"C1CCC2CNCCNCC2C1", 25},
    {"C1CCC2COCC2C1", 2},
    {"C1CCC2COCCC2C1", 2},
    {"C1CCC2COCCCC2C1", 2},
    {"C1CCC2COCCCC2C1", 2},
    {"C1CCC2CSCC2C1", 2},
    {"C1CCC2CSCCC2C1", 2},
    {"C1CCC2CSCCCC2C1", 2},
    {"C1CCCC2CCCCC2NCCC1", 1},
    {"C1CCCNC2CCCCC2CC1", 1},
    {"C1CCCNCC2CCCCC2CC1", 2},
    {"C1CCN2CCCC2C1", 4},
    {"C1CCN2CCCCC2C1", 1},
    {"C1CCNNC1", 12},
    {"C1CNCCN1", 14},
    {"C1CNCN1", 13},
    {"C1CNCNC1", 13},
    {"C1CNNC1", 12},
    {"C1CNNCN1", 124},
    {"C1CNNN1", 123},
    {"C1CNNNC1", 123},
    {"C1CNOC1", 12},
    {"C1COCN1", 13},
    {"C1NCNN1", 124},
};
const unsigned FusionPriority2Count = sizeof FusionPriority2 / sizeof FusionPriority2[0];

// Binary search over [lo, hi). For example, with count 18 the first probe is entry 9, and lo or hi
// closes in on the key from there. Callers treat the result 0 as "unranked" and skip the
// comparison unless both sides are found.
int LookupFusionSeniority(const FusionSeniorityRecord* table, unsigned count,
                          const std::string& key) {
  unsigned lo = 0, hi = count;
  while (lo < hi) {
    // Written this way so that lo + hi can never overflow.
    const unsigned mid = lo + (hi - lo) / 2;
    const int c = std::strcmp(table[mid].key, key.c_str());
    if (c == 0) return table[mid].value;
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return 0;
}

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;
using ROVeza::ZQMolBase;

// The descriptor of a two-component fusion: the base's side letter (0 for
// a base without letters), the prefix's locants of the fusion atoms as a set
// and in the order cited.
struct FusionDescriptor {
  // A zero letter tells the formatter that the base has no side letters.
  char letter = 0;
  // low and high are the two prefix locants sorted, so numberings that differ only in citation
  // order compare alike until first and second are reached.
  LocantCode low = 0, high = 0;
  LocantCode first = 0, second = 0;
};

// Returns a reference, so assigning through it changes the shared per-atom state that every copy
// of the same part atom uses.
LocantCode& LocantOf(NamingContext& context, const ZQAtomBase* copyAtom) {
  return context.atoms[copyAtom->GetMapNumber()].locant;
}

// Maps a copy atom back to the part atom that its map number names. Element, charge and valence
// checks read that atom; if the index is out of range, the copy itself is used.
const ZQAtomBase* PartOf(const NamingContext& context, const ZQAtomBase* copyAtom) {
  const unsigned idx = copyAtom->GetMapNumber();
  return idx < context.atomPointers.size() ? context.atomPointers[idx] : copyAtom;
}

// Collects the bonds into a vector first, so the loops that follow can copy and rename components
// while they walk the list.
std::vector<ZQBondBase*> BondsOfMol(const ZQMolBase& mol) {
  std::vector<ZQBondBase*> bonds;
  ROVeza::ZQForEachBondOfMol(mol, [&](ZQBondBase* bond) { bonds.push_back(bond); });
  return bonds;
}

// For a connected component this is the ring count minus one: a monocycle gives 0, a bicycle 1, a
// tricycle 2.
int Rings(const ZQMolBase& mol) {
  return static_cast<int>(mol.BondCount()) - static_cast<int>(mol.AtomCount());
}

// The lowest rank among all atoms, since a lower rank is more senior. It starts at 23, so an empty
// mol or one whose atoms all rank 23 or higher returns 23.
int SeniorFusionHeteroatom(const ZQMolBase& mol) {
  int best = 23;
  ROVeza::ZQForEachAtomOfMol(mol, [&](ZQAtomBase* atom) {
    best = std::min(best, FusionHeteroatomRank(atom->GetAtomicNumber()));
  });
  return best;
}

// One counter per heteroatom index; atoms whose index is negative are not counted.
std::array<int, 22> CountHeteroatomsByKind(const ZQMolBase& mol) {
  std::array<int, 22> counts{};
  ROVeza::ZQForEachAtomOfMol(mol, [&](ZQAtomBase* atom) {
    const int index = HeteroatomCountIndex(atom->GetAtomicNumber());
    if (index >= 0) ++counts[static_cast<std::size_t>(index)];
  });
  return counts;
}

int Sign(int x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

// Gives every atom reachable from start without crossing a labelled atom
// the label.
void FloodComponent(const ZQAtomBase* start, std::vector<int>& labels, int label) {
  std::vector<const ZQAtomBase*> stack{start};
  labels[start->GetIdx()] = label;
  while (!stack.empty()) {
    const ZQAtomBase* atom = stack.back();
    stack.pop_back();
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
      const ZQAtomBase* other = bond->OtherEnd(atom);
      if (labels[other->GetIdx()] != 0) return;
      labels[other->GetIdx()] = label;
      stack.push_back(other);
    });
  }
}

// Splits the ring system at the bond: both ends 3, the parts reached from
// the begin atom's other neighbours 1, 2, ... True when exactly two parts
// arise and the end atom's other neighbours lie one in each.
bool SplitAtBond(const ZQBondBase* bond, std::vector<int>& labels) {
  // Labels are reset on every call, so one vector can be reused across the candidate bonds.
  std::fill(labels.begin(), labels.end(), 0);
  const ZQAtomBase* begin = bond->GetBeginAtom();
  const ZQAtomBase* end = bond->GetEndAtom();
  // Both ends get 3 before any flood begins, so no flood can pass through them into the other
  // part.
  labels[begin->GetIdx()] = 3;
  labels[end->GetIdx()] = 3;
  int label = 0;
  ROVeza::ZQForEachBondOfAtom(begin, [&](ZQBondBase* other) {
    const ZQAtomBase* atom = other->OtherEnd(begin);
    // Skips the end atom and any neighbour that an earlier flood already reached, so two
    // neighbours in the same part yield only one new label.
    if (labels[atom->GetIdx()] != 0) return;
    FloodComponent(atom, labels, ++label);
  });
  // Any other count (one part for a bond that does not separate rings, three or more parts)
  // rejects the bond.
  if (label != 2) return false;
  bool one = false, two = false, stray = false;
  ROVeza::ZQForEachBondOfAtom(end, [&](ZQBondBase* other) {
    const ZQAtomBase* atom = other->OtherEnd(end);
    // The bond itself does not count toward the end atom's neighbours.
    if (atom == begin) return;
    const int l = labels[atom->GetIdx()];
    if (l == 1)
      one = true;
    else if (l == 2)
      two = true;
    else
      stray = true;
  });
  // For the fusion bond of naphthalene, the begin atom's two other neighbours flood the two rings
  // as 1 and 2, and the end atom touches one atom of each, so the result is true.
  return one && two && !stray;
}

// The component of the ring system whose atoms carry bit in mask.
void CopyComponent(const ZQMolBase& ring, const std::vector<unsigned>& mask, unsigned bit,
                   ZQMolBase& out) {
  // Mask values are bit sets: an atom whose value includes bit is copied. Fusion atoms given 3 (or
  // 5 and 6 in the tricyclic case) therefore land in both of their components.
  ROVeza::ZQSubsetMol(out, ring, BitPred(mask.data(), static_cast<int>(mask.size()), bit), true);
}

// Marks (1) or unmarks the fusion atoms of part indexes i1 and i2.
void MarkFusionAtoms(NamingContext& context, unsigned i1, unsigned i2, std::uint8_t value) {
  // The indexes are part indexes (map numbers), not indexes within the copy.
  context.atoms[i1].mark = value;
  context.atoms[i2].mark = value;
}

// Checks the bonds in the order given: each must be single or double, and no two consecutive bonds
// may both be double. The first bond is compared with 0, so orders 1,2,1,2 pass and 2,2 fails.
bool ValidBondRun(const std::vector<const ZQBondBase*>& bonds) {
  unsigned previous = 0;
  for (const ZQBondBase* bond : bonds) {
    const unsigned order = bond->GetOrder();
    if (order != 1 && order != 2) return false;
    if (order == 2 && previous == 2) return false;
    previous = order;
  }
  return true;
}

// The benzene walk must hold exactly six atoms and the hetero walk five to ten, both bridgeheads
// included. Element, charge and valence tests read the part atoms, while the aromaticity test
// reads the copy atoms.
bool IsBenzoHeteroPair(const BridgeWalk& benzene, const BridgeWalk& hetero,
                       const NamingContext& context, const ZQBondBase* fusion) {
  const StylePreset& style = *context.style;
  if (benzene.atoms.size() != 6 || hetero.atoms.size() < 5 || hetero.atoms.size() > 10)
    return false;
  for (const ZQAtomBase* atom : benzene.atoms) {
    const ZQAtomBase* part = PartOf(context, atom);
    if (part->GetAtomicNumber() != 6 || part->GetFormalCharge() != 0 || part->GetValence() != 4)
      return false;
  }
  // The fusion bond heads each run, so the alternation check covers the bond shared by both rings.
  std::vector<const ZQBondBase*> run{fusion};
  run.insert(run.end(), benzene.bonds.begin(), benzene.bonds.end());
  if (!ValidBondRun(run)) return false;
  bool dbl = false;
  // A double bond anywhere in either ring, the fusion bond included, satisfies the final test even
  // when no carbon is aromatic.
  for (const ZQBondBase* bond : run)
    if (bond->GetOrder() == 2) dbl = true;
  std::vector<const ZQBondBase*> heteroRun{fusion};
  heteroRun.insert(heteroRun.end(), hetero.bonds.begin(), hetero.bonds.end());
  if (!ValidBondRun(heteroRun)) return false;
  for (const ZQBondBase* bond : hetero.bonds)
    if (bond->GetOrder() == 2) dbl = true;
  bool heteroatom = false;
  for (const ZQAtomBase* atom : hetero.atoms) {
    const ZQAtomBase* part = PartOf(context, atom);
    if (!IsReplaceableRingAtom(*part, style)) return false;
    if (part->GetAtomicNumber() != 6) heteroatom = true;
  }
  // A hetero walk made only of carbon is not a benzo-hetero pair, even if every atom passes the
  // replaceable test.
  if (!heteroatom) return false;
  bool aromatic = false;
  for (const BridgeWalk* walk : {&benzene, &hetero})
    for (const ZQAtomBase* atom : walk->atoms)
      if (atom->GetAtomicNumber() == 6 && atom->IsAromatic()) aromatic = true;
  return aromatic || dbl;
}

// Both walks start at h1, so H[0] and Z[0] are h1 and H[L-1] and Z[5] are h2. The rules are tried
// in turn, and a later rule is used only when every earlier one ties on all pairs.
void NameBenzoFused(const BridgeWalk& hetero, NamingContext& context, NameFragment& fragment,
                    ZQMolBase& ring, const BridgeWalk& benzene, const ZQBondBase* fusion,
                    bool component, std::vector<ExplicitNumbering>* numberings) {
  if (ZQIUPACDebugLevel >= 1) std::printf("Simple benzo fused ring system\n");
  const std::vector<ZQAtomBase*>& H = hetero.atoms;
  const std::vector<ZQAtomBase*>& Z = benzene.atoms;
  const unsigned L = static_cast<unsigned>(H.size());
  // Direction: the reading that meets a heteroatom first, then the more
  // senior atom, then the higher connectivity.
  auto decide = [&](auto value) {
    // Compares the pairs from the ends inward (H[1] with H[L-2], then H[2] with H[L-3], and so
    // on), and the first pair that differs decides.
    for (unsigned j = 1; j + 1 < L; ++j) {
      const int c = value(PartOf(context, H[j]), PartOf(context, H[L - 1 - j]));
      if (c != 0) return c;
    }
    return 0;
  };
  int c = decide([](const ZQAtomBase* f, const ZQAtomBase* r) {
    const bool fc = f->GetAtomicNumber() == 6, rc = r->GetAtomicNumber() == 6;
    // Returns 1 when the forward atom is a heteroatom and the reverse atom is carbon, which
    // selects the forward reading; 0 when both are alike.
    return fc == rc ? 0 : (fc ? -1 : 1);
  });
  if (c == 0)
    c = decide([](const ZQAtomBase* f, const ZQAtomBase* r) {
      return Sign(RingAtomSeniority(f->GetAtomicNumber()) - RingAtomSeniority(r->GetAtomicNumber()));
    });
  if (c == 0)
    c = decide([](const ZQAtomBase* f, const ZQAtomBase* r) {
      return Sign(static_cast<int>(f->GetConnectivity()) - static_cast<int>(r->GetConnectivity()));
    });
  // A full tie (c == 0) keeps the forward reading.
  const bool forward = c >= 0;

  // The locants of one reading: the hetero bridge 1 .. L-2, its far end
  // (L-2)a, the benzene atoms on from there, the other bridgehead (L+2)a.
  auto numberingOf = [&](bool ahead) {
    // Worked example with L = 5 read forward: H1, H2, H3 get 1, 2, 3; H4 gets 3a; Z4 to Z1 get 4
    // to 7; H0 gets 7a. This is the indole pattern.
    ExplicitNumbering numbering;
    for (unsigned j = 1; j + 1 < L; ++j)
      numbering.emplace_back((ahead ? H[j] : H[L - 1 - j])->GetMapNumber(), PlainLocant(j));
    numbering.emplace_back((ahead ? H[L - 1] : H[0])->GetMapNumber(),
                           MakeLocant(kLocantKindPlain, L - 2, 1));
    numbering.emplace_back((ahead ? H[0] : H[L - 1])->GetMapNumber(),
                           MakeLocant(kLocantKindPlain, L + 2, 1));
    for (unsigned j = 1; j <= 4; ++j)
      numbering.emplace_back(Z[ahead ? 5 - j : j]->GetMapNumber(), PlainLocant(L - 2 + j));
    return numbering;
  };
  ExplicitNumbering numbering = numberingOf(forward);
  // The chosen reading is written into the shared locants before HantzschWidmanName runs, so the
  // name and the numbering agree.
  for (const auto& [index, locant] : numbering) context.atoms[index].locant = locant;
  if (numberings != nullptr) {
    numberings->push_back(std::move(numbering));
    // A hetero ring that reads alike both ways allows both numberings.
    if (c == 0) numberings->push_back(numberingOf(!forward));
  }

  // The path lists the L-2 bridge atoms in locant order, then the near bridgehead and then the far
  // one, so the fusion bond is bond L-2 and bond L-1 closes the ring back to locant 1.
  RingPath path(L);
  for (unsigned j = 1; j + 1 < L; ++j)
    path.atoms[j - 1] = const_cast<ZQAtomBase*>(PartOf(context, forward ? H[j] : H[L - 1 - j]));
  const ZQAtomBase* near = forward ? H[L - 1] : H[0];  // (L-2)a
  const ZQAtomBase* far = forward ? H[0] : H[L - 1];   // (L+2)a
  path.atoms[L - 2] = const_cast<ZQAtomBase*>(PartOf(context, near));
  path.atoms[L - 1] = const_cast<ZQAtomBase*>(PartOf(context, far));
  // Bond i joins path atoms i and i + 1.
  for (unsigned i = 0; i + 2 < L; ++i)
    path.bonds[i] = forward ? hetero.bonds[i + 1] : hetero.bonds[L - 3 - i];
  path.bonds[L - 2] = const_cast<ZQBondBase*>(fusion);
  path.bonds[L - 1] = forward ? hetero.bonds[0] : hetero.bonds[L - 2];
  HantzschWidmanName(context, fragment, path, true, component);
  // Hydro prefixes and the ion suffix belong to a whole ring name, so a fusion component gets
  // neither.
  if (!component) {
    HydroPrefixes(context, fragment, ring);
    RingIonSuffix(ring, context, fragment, true);
  }
}

// Pairs a copied ring with its name, so the three rings of a tricyclic fusion can be named first
// and ordered afterwards.
struct Component {
  ROVeza::ZQDefaultMol mol;
  NameFragment fragment;
};

// Declared here because FindBenzoFusion and NameComponentNumberings both call it before its
// definition further down.
bool NameBenzoFusion(ZQAtomBase* h1, NamingContext& context, NameFragment& fragment,
                     ZQMolBase& ring, ZQAtomBase* h2, ZQBondBase* fusion, bool component,
                     std::vector<ExplicitNumbering>* numberings);

// Names a fusion component in mode 1 (prefix) or 2 (base) and lists the
// numberings that its name allows alike (a ring that reads alike both ways,
// the symmetry of a named skeleton), each as the locants of its atoms; the
// first is written. fused: the part indexes of the two fusion atoms, or null.
bool NameComponentNumberings(NamingContext& context, NameFragment& fragment,
                             ZQMolBase& component, int mode, const unsigned* fused,
                             std::vector<ExplicitNumbering>& numberings);

// Linear search. It returns 0 when the atom is absent from the numbering.
LocantCode LocantIn(const ExplicitNumbering& numbering, unsigned index) {
  for (const auto& [atom, locant] : numbering)
    if (atom == index) return locant;
  return 0;
}

// Lexicographic: the base letter first, then the sorted prefix locants, then the locants in
// citation order.
int CompareFusionDescriptors(const FusionDescriptor& x, const FusionDescriptor& y) {
  if (x.letter != y.letter) return x.letter < y.letter ? -1 : 1;
  const LocantCode xs[4] = {x.low, x.high, x.first, x.second};
  const LocantCode ys[4] = {y.low, y.high, y.first, y.second};
  for (int i = 0; i < 4; ++i)
    if (xs[i] != ys[i]) return xs[i] < ys[i] ? -1 : 1;
  return 0;
}

// Of the numberings both components allow, the descriptor takes the base's
// side with the lowest letter, then the prefix locants as low as possible,
// then cited in the order that is lowest, the prefix read in the direction
// of the base's lettering.
bool NameTwoComponentFusion(NamingContext& context, NameFragment& fragment, ZQMolBase& prefix,
                            ZQMolBase& base, unsigned i1, unsigned i2,
                            FusionDescriptor& descriptor) {
  // Both components are named before any pairing, so a failure in either gives up the whole split.
  std::vector<ExplicitNumbering> prefixNumberings, baseNumberings;
  const unsigned fused[2] = {i1, i2};
  NameFragment p;
  if (!NameComponentNumberings(context, p, prefix, kFusionPrefixMode, fused, prefixNumberings))
    return false;
  NameFragment b;
  if (!NameComponentNumberings(context, b, base, kFusionBaseMode, fused, baseNumberings))
    return false;
  bool found = false;
  for (const ExplicitNumbering& numbering : baseNumberings) {
    char letter = 0;
    bool reversed = false;
    // A base whose positions are all alike is not lettered: the letter stays 0, and the loop stops
    // after its first numbering.
    if (b.allPositionsEquivalent == 0) {
      for (const auto& [index, locant] : numbering) context.atoms[index].locant = locant;
      // The base numbering is written into the shared locants first, because FusionBondLetter
      // finds atoms 1 and 2 through them; numberings that leave the fusion bond off the periphery
      // are skipped.
      if (!FusionBondLetter(base, context, i1, i2, letter, reversed)) continue;
    }
    for (const ExplicitNumbering& prefixNumbering : prefixNumberings) {
      // A prefix whose positions are all alike ("benzo") cites no locants:
      // they take no part in the choice.
      const bool cited = p.allPositionsEquivalent == 0;
      const LocantCode l1 = cited ? LocantIn(prefixNumbering, i1) : 0;
      const LocantCode l2 = cited ? LocantIn(prefixNumbering, i2) : 0;
      // Worked example: base side 'b', not reversed, with two prefix numberings giving (l1, l2) =
      // (3, 2) or (2, 3). Both give low 2 and high 3, so citation order decides: (2, 3) is lower
      // and the text becomes "[2,3-b]".
      const FusionDescriptor candidate{letter, std::min(l1, l2), std::max(l1, l2),
                                       reversed ? l2 : l1, reversed ? l1 : l2};
      if (!found || CompareFusionDescriptors(candidate, descriptor) < 0) descriptor = candidate;
      found = true;
    }
    if (b.allPositionsEquivalent != 0) break;
  }
  if (!found) return false;
  char connector = 'o';
  bool elision = false;
  std::string text = FusionPrefixStem(p, connector, context);
  const std::string baseText = FusionBaseName(b, elision, context);
  // When the base stem begins with a vowel under style flag 3, the prefix's connecting vowel is
  // dropped.
  if (!elision) text += connector;
  if (p.allPositionsEquivalent == 0) {
    text += "[" + FormatLocant(descriptor.first, false) + "," +
            FormatLocant(descriptor.second, false) + "-";
    // When locants are cited but the base has no letter, the side is written as "a".
    if (descriptor.letter != 0)
      text += std::string(1, descriptor.letter) + "]";
    else
      text += "a]";
  } else if (descriptor.letter != 0) {
    text += "[" + std::string(1, descriptor.letter) + "]";
  }
  fragment.stem = text + baseText;
  // The result takes its ending from the base, but its bare and locantFirst settings from the
  // prefix.
  fragment.ending = b.ending;
  fragment.alternativeStem.clear();
  fragment.allPositionsEquivalent = 0;
  fragment.simpleMultiplier = 0;
  fragment.bare = p.bare;
  fragment.locantFirst = p.locantFirst;
  return true;
}

// Settings that every tricyclic name shares; it also counts how many tricyclic names were built.
void FinishTricyclic(NameFragment& fragment, const NameFragment& base) {
  fragment.ending = base.ending;
  fragment.alternativeStem.clear();
  fragment.allPositionsEquivalent = 0;
  fragment.simpleMultiplier = 0;
  ++NamingSeamUseCounts().tricyclicFusions;
}

// prefix 1, prefix 2 and base; second order: the first prefix is attached
// to the second.
void NameTwoPrefixes(NamingContext& context, NameFragment& fragment, const NameFragment& p1,
                     const NameFragment& p2, const NameFragment& base, bool secondOrder) {
  // The bracket text is written as fixed strings, not derived from locants. Only c2 is subject to
  // elision before the base; c1 is always written.
  char c1 = 'o', c2 = 'o';
  bool elision = false;
  const std::string s1 = FusionPrefixStem(p1, c1, context);
  const std::string s2 = FusionPrefixStem(p2, c2, context);
  const std::string baseText = FusionBaseName(base, elision, context);
  fragment.stem = s1 + c1 + (secondOrder ? "[BLAH:BLAH]" : "[BLAH]") + s2 +
                  (elision ? std::string() : std::string(1, c2)) + "[BLAH]" + baseText;
  fragment.bare = p1.bare;
  fragment.locantFirst = p1.locantFirst;
  FinishTricyclic(fragment, base);
}

// Identical prefix stems merge under "di" and the bare and locantFirst settings are cleared.
// Otherwise the two prefixes are cited in ascending string order of their stems.
void NameTricyclicPrefixes(NamingContext& context, NameFragment& fragment, const NameFragment& p1,
                           const NameFragment& p2, const NameFragment& base) {
  char c1 = 'o', c2 = 'o';
  const std::string s1 = FusionPrefixStem(p1, c1, context);
  const std::string s2 = FusionPrefixStem(p2, c2, context);
  if (s1 == s2) {
    bool elision = false;
    const std::string baseText = FusionBaseName(base, elision, context);
    fragment.stem = "di" + s1 + (elision ? std::string() : std::string(1, c1)) + "[BLAH,BLAH]" +
                    baseText;
    fragment.locantFirst = 0;
    fragment.bare = 0;
    FinishTricyclic(fragment, base);
    return;
  }
  if (s2 < s1)
    NameTwoPrefixes(context, fragment, p2, p1, base, false);
  else
    NameTwoPrefixes(context, fragment, p1, p2, base, false);
}

}  // namespace

// Returns 1 when x is the more senior component. The order of tests is: senior heteroatom (lower
// rank wins), more rings, then the larger ring for monocycles or RingSizesTable for polycycles,
// more heteroatoms, more kinds, counts compared index by index, FusionPriority1, and finally
// FusionPriority2. For example, pyridine against pyrrole: both contain N, both give Rings 0, and 6
// atoms beat 5, so the result is 1.
int CompareFusionComponents(const ZQMolBase& x, const ZQMolBase& y) {
  const int hx = SeniorFusionHeteroatom(x), hy = SeniorFusionHeteroatom(y);
  if (hx != hy) return hx < hy ? 1 : -1;
  const int rx = Rings(x), ry = Rings(y);
  if (rx != ry) return rx > ry ? 1 : -1;
  if (rx == 0) {
    if (x.AtomCount() != y.AtomCount()) return x.AtomCount() > y.AtomCount() ? 1 : -1;
  } else {
    const int sx = LookupFusionSeniority(RingSizesTable, RingSizesTableCount, BareRingKey(x));
    const int sy = LookupFusionSeniority(RingSizesTable, RingSizesTableCount, BareRingKey(y));
    // The table decides only when both keys are listed with different values; otherwise the
    // heteroatom counts decide.
    if (sx != 0 && sy != 0 && sx != sy) return sx > sy ? 1 : -1;
  }
  const std::array<int, 22> cx = CountHeteroatomsByKind(x), cy = CountHeteroatomsByKind(y);
  int tx = 0, ty = 0, kx = 0, ky = 0;
  for (std::size_t i = 0; i < cx.size(); ++i) {
    tx += cx[i], ty += cy[i];
    kx += cx[i] != 0, ky += cy[i] != 0;
  }
  if (tx != ty) return tx > ty ? 1 : -1;
  if (kx != ky) return kx > ky ? 1 : -1;
  for (std::size_t i = 0; i < cx.size(); ++i)
    if (cx[i] != cy[i]) return cx[i] > cy[i] ? 1 : -1;
  // Rings() is one less than the ring count, so this applies to three or more rings.
  if (rx > 1) {
    const std::string bx = BareRingKey(x), by = BareRingKey(y);
    if (bx != by) {
      const int px = LookupFusionSeniority(FusionPriority1, FusionPriority1Count, bx);
      const int py = LookupFusionSeniority(FusionPriority1, FusionPriority1Count, by);
      if (px != 0 && py != 0 && px != py) return px > py ? 1 : -1;
    }
  }
  if (tx > 0) {
    const std::string sx = SaturatedRingKey(x), sy = SaturatedRingKey(y);
    if (sx != sy) {
      const int px = LookupFusionSeniority(FusionPriority2, FusionPriority2Count, sx);
      const int py = LookupFusionSeniority(FusionPriority2, FusionPriority2Count, sy);
      if (px != 0 && py != 0 && px != py) return px < py ? 1 : -1;
    }
  }
  return 0;
}

// The fallbacks are tried in order: a benzo-hetero pair, then a numbering-table entry, then a von
// Baeyer name. The first that succeeds wins.
bool NameFusedBicycle(ZQBondBase* fusion, ZQMolBase& ring, NamingContext& context,
                      NameFragment& fragment, ZQAtomBase* h1, ZQAtomBase* h2) {
  if (FindBenzoFusion(h1, context, fragment, ring, h2, fusion, false)) return true;
  if (NumberByNumberingTable(ring, context, fragment)) return true;
  return NameVonBaeyerBicycle(context, fragment, ring, h1, h2);
}

bool FindBenzoFusion(ZQAtomBase* h1, NamingContext& context, NameFragment& fragment,
                     ZQMolBase& ring, ZQAtomBase* h2, ZQBondBase* fusion, bool component) {
  return NameBenzoFusion(h1, context, fragment, ring, h2, fusion, component, nullptr);
}

namespace {

bool NameBenzoFusion(ZQAtomBase* h1, NamingContext& context, NameFragment& fragment,
                     ZQMolBase& ring, ZQAtomBase* h2, ZQBondBase* fusion, bool component,
                     std::vector<ExplicitNumbering>* numberings) {
  // Both bridgeheads must be carbon, since they belong to the benzene ring.
  if (h1->GetAtomicNumber() != 6 || h2->GetAtomicNumber() != 6) return false;
  std::vector<BridgeWalk> bridges;
  bool walked = true;
  ROVeza::ZQForEachBondOfAtom(h1, [&](ZQBondBase* bond) {
    // Each ring bond from h1 other than the fusion bond starts one bridge walk toward h2. A fused
    // bicycle needs exactly two walks, and all of them must complete.
    if (bond == fusion || !bond->IsInRing()) return;
    BridgeWalk walk{h1, h2, {}, {}};
    if (WalkBridge(walk, bond) == nullptr) walked = false;
    bridges.push_back(std::move(walk));
  });
  if (!walked || bridges.size() != 2) return false;
  // Either walk may be the benzene ring, so both assignments are tried, bridges[0] as benzene
  // first.
  if (IsBenzoHeteroPair(bridges[0], bridges[1], context, fusion)) {
    NameBenzoFused(bridges[1], context, fragment, ring, bridges[0], fusion, component, numberings);
    return true;
  }
  if (IsBenzoHeteroPair(bridges[1], bridges[0], context, fusion)) {
    NameBenzoFused(bridges[0], context, fragment, ring, bridges[1], fusion, component, numberings);
    return true;
  }
  return false;
}

// The locants the component's atoms hold now.
ExplicitNumbering CurrentNumbering(const NamingContext& context, const ZQMolBase& component) {
  // Pairs each map number with the locant it holds now, so a naming's result can be saved before a
  // second naming overwrites it.
  ExplicitNumbering numbering;
  numbering.reserve(component.AtomCount());
  ROVeza::ZQForEachAtomOfMol(component, [&](ZQAtomBase* atom) {
    numbering.emplace_back(atom->GetMapNumber(), context.atoms[atom->GetMapNumber()].locant);
  });
  return numbering;
}

bool NameComponentNumberings(NamingContext& context, NameFragment& fragment,
                             ZQMolBase& component, int mode, const unsigned* fused,
                             std::vector<ExplicitNumbering>& numberings) {
  // Monocycle case: the ring is named twice, with the fusion atoms seeded 1,2 and then 2,1, and
  // the second numbering is kept only if it differs. The fragment comes from the first naming, and
  // the first numbering is written back at the end.
  numberings.clear();
  if (component.BondCount() == component.AtomCount()) {
    // The fusion atoms carry 1 and 2, in either order, to steer the ring's
    // numbering where its own rules leave the direction free.
    if (fused != nullptr) {
      context.atoms[fused[0]].locant = PlainLocant(1);
      context.atoms[fused[1]].locant = PlainLocant(2);
    }
    if (!NameSimpleRing(context, fragment, component, mode)) return false;
    numberings.push_back(CurrentNumbering(context, component));
    // A ring whose positions are all alike, or a call without fusion atoms, needs no second
    // naming.
    if (fused == nullptr || fragment.allPositionsEquivalent != 0) return true;
    context.atoms[fused[0]].locant = PlainLocant(2);
    context.atoms[fused[1]].locant = PlainLocant(1);
    NameFragment again;
    if (NameSimpleRing(context, again, component, mode)) {
      ExplicitNumbering other = CurrentNumbering(context, component);
      if (other != numberings.front()) numberings.push_back(std::move(other));
    }
    for (const auto& [index, locant] : numberings.front()) context.atoms[index].locant = locant;
    return true;
  }
  // The lookup runs on a saturated copy so that bond orders do not affect the key; map numbers
  // carry the locants back to the original atoms.
  ROVeza::ZQGraphMol saturated(component);
  SaturateRingSkeleton(*saturated);
  if (const RingNameRecord* record =
          RingLookupMayFind(ComplexParentName, *saturated)
              ? LookupRingTableName(ComplexParentName, fragment, RingKey(*saturated).c_str(),
                                    *context.style, true)
              : nullptr) {
    // Every match of the template is a numbering of the component; which
    // one the fusion descriptor uses is the caller's choice.
    numberings = TemplateNumberings(*saturated, record->templ, false);
    if (numberings.empty()) return false;
    for (const auto& [index, locant] : numberings.front()) context.atoms[index].locant = locant;
    return true;
  }
  // Without a table entry, only a bicycle (bonds = atoms + 1) can be named, and only as a
  // benzo-hetero pair at a bond that joins two atoms of degree 3.
  if (component.BondCount() != component.AtomCount() + 1) return false;
  for (ZQBondBase* bond : BondsOfMol(component)) {
    ZQAtomBase* begin = bond->GetBeginAtom();
    ZQAtomBase* end = bond->GetEndAtom();
    if (begin->GetDegree() == 3 && end->GetDegree() == 3)
      return NameBenzoFusion(begin, context, fragment, component, end, bond, true, &numberings);
  }
  return false;
}

}  // namespace

// Names a standalone component without steering its numbering and discards the list of
// alternatives.
bool NameFusionComponent(NamingContext& context, NameFragment& fragment, ZQMolBase& component,
                         int mode) {
  std::vector<ExplicitNumbering> numberings;
  return NameComponentNumberings(context, fragment, component, mode, nullptr, numberings);
}

// Tries every bond whose two ends have degree 3 or 4 as the fusion bond, and every split it allows
// as prefix/base in both roles. The best result, judged against the winner so far, is kept.
bool NameOrthoFusedPair(NamingContext& context, NameFragment& fragment, ZQMolBase& ring) {
  const unsigned limit = ring.AtomIdxLimit();
  std::vector<int> labels(limit, 0);
  std::vector<unsigned> mask(limit, 0);
  bool found = false;
  ROVeza::ZQDefaultMol winner;
  FusionDescriptor winning;
  for (ZQBondBase* bond : BondsOfMol(ring)) {
    const unsigned db = bond->GetBeginAtom()->GetDegree();
    const unsigned de = bond->GetEndAtom()->GetDegree();
    if (db < 3 || db > 4 || de < 3 || de > 4) continue;
    if (!SplitAtBond(bond, labels)) continue;
    for (unsigned i = 0; i < limit; ++i)
      mask[i] = labels[i] == 1 ? 1u : (labels[i] == 2 ? 2u : (labels[i] == 3 ? 3u : 0u));
    ROVeza::ZQDefaultMol a, b;
    CopyComponent(ring, mask, 1, a);
    CopyComponent(ring, mask, 2, b);
    const unsigned i1 = bond->GetBeginAtom()->GetMapNumber();
    const unsigned i2 = bond->GetEndAtom()->GetMapNumber();
    // Marked only while this split is being named, and unmarked before the next bond is tried.
    MarkFusionAtoms(context, i1, i2, 1);
    for (int role = 0; role < 2; ++role) {
      ZQMolBase& prefix = role == 0 ? static_cast<ZQMolBase&>(a) : b;
      ZQMolBase& base = role == 0 ? static_cast<ZQMolBase&>(b) : a;
      NameFragment name;
      FusionDescriptor descriptor;
      if (!NameTwoComponentFusion(context, name, prefix, base, i1, i2, descriptor)) continue;
      if (found) {
        // Of bases alike in seniority, the lower descriptor, then the name
        // that sorts first, whichever split comes first.
        int c = CompareFusionComponents(base, winner);
        // Equal seniority: the negation makes a lower descriptor win. A stem that sorts strictly
        // first breaks the last tie, and on full equality the earlier candidate stays.
        if (c == 0) c = -CompareFusionDescriptors(descriptor, winning);
        if (c == 0) c = name.stem < fragment.stem ? 1 : 0;
        if (c <= 0) continue;
      }
      // Stores a copy of the winning base so that later splits compare against it; role 0 used
      // part 2 as base.
      CopyComponent(ring, mask, role == 0 ? 2 : 1, winner);
      fragment = name;
      winning = descriptor;
      found = true;
    }
    MarkFusionAtoms(context, i1, i2, 0);
  }
  // Trial naming leaves locants on the ring atoms; when nothing was named they are cleared.
  if (!found)
    ROVeza::ZQForEachAtomOfMol(ring, [&](ZQAtomBase* atom) { LocantOf(context, atom) = 0; });
  return found;
}

bool NameTricyclicFusion(NamingContext& context, NameFragment& fragment, ZQMolBase& ring) {
  // Bonds = atoms + 2 means three rings for a connected system.
  if (ring.BondCount() != ring.AtomCount() + 2) return false;
  const unsigned limit = ring.AtomIdxLimit();
  std::vector<int> split(limit, 0), firstLabels, labels;
  const ZQBondBase* fusions[2] = {nullptr, nullptr};
  int side = 0;  // the first split's component that holds the second bond
  for (ZQBondBase* bond : BondsOfMol(ring)) {
    if (bond->GetBeginAtom()->GetDegree() != 3 || bond->GetEndAtom()->GetDegree() != 3) continue;
    if (!SplitAtBond(bond, split)) continue;
    if (fusions[0] == nullptr) {
      fusions[0] = bond;
      firstLabels = split;
      continue;
    }
    // A third separating bond rejects the system. The second bond must also lie wholly inside one
    // part of the first split, not on the split bond.
    if (fusions[1] != nullptr) return false;
    const int b = firstLabels[bond->GetBeginAtom()->GetIdx()];
    const int e = firstLabels[bond->GetEndAtom()->GetIdx()];
    if (b != e || b == 3 || b == 0) return false;
    fusions[1] = bond;
    labels = split;
    side = b;
  }
  if (fusions[1] == nullptr) return false;
  // labels hold the second split: its side away from the first bond is the
  // ring beyond the second bond.
  const int firstSide = labels[fusions[0]->GetBeginAtom()->GetIdx()];
  std::vector<unsigned> mask(limit, 0);
  // First fusion atoms get 5 (rings r1 and m), second fusion atoms 6 (r2 and m), the far sides 1
  // and 2, and the middle ring 4.
  ROVeza::ZQForEachAtomOfMol(ring, [&](ZQAtomBase* atom) {
    const unsigned i = atom->GetIdx();
    if (firstLabels[i] == 3)
      mask[i] = 5;
    else if (labels[i] == 3)
      mask[i] = 6;
    else if (firstLabels[i] != side)
      mask[i] = 1;
    else if (labels[i] != firstSide)
      mask[i] = 2;
    else
      mask[i] = 4;
  });
  Component r1, r2, m;
  CopyComponent(ring, mask, 1, r1.mol);
  CopyComponent(ring, mask, 2, r2.mol);
  CopyComponent(ring, mask, 4, m.mol);
  const unsigned f[4] = {fusions[0]->GetBeginAtom()->GetMapNumber(),
                         fusions[0]->GetEndAtom()->GetMapNumber(),
                         fusions[1]->GetBeginAtom()->GetMapNumber(),
                         fusions[1]->GetEndAtom()->GetMapNumber()};
  MarkFusionAtoms(context, f[0], f[1], 1);
  MarkFusionAtoms(context, f[2], f[3], 1);
  bool named = true;
  // All three parts must be monocycles; naming stops at the first failure. Marks are lifted below
  // either way.
  for (Component* c : {&r1, &r2, &m}) {
    if (!named) break;
    named = c->mol.BondCount() == c->mol.AtomCount() &&
            NameSimpleRing(context, c->fragment, c->mol, kFusionPrefixMode);
  }
  MarkFusionAtoms(context, f[0], f[1], 0);
  MarkFusionAtoms(context, f[2], f[3], 0);
  if (!named) return false;
  const int x = CompareFusionComponents(r1.mol, r2.mol);
  const int y = CompareFusionComponents(r1.mol, m.mol);
  const int z = CompareFusionComponents(r2.mol, m.mol);
  // m at least as senior as both outer rings: m is the base with two prefixes. Otherwise the outer
  // ring senior to both others is the base, and the other outer ring is attached through m. Any
  // other pattern, such as two tied senior outer rings, is rejected.
  if (y < 1 && z < 1)
    NameTricyclicPrefixes(context, fragment, r1.fragment, r2.fragment, m.fragment);
  else if (x > 0 && y > 0)
    NameTwoPrefixes(context, fragment, r2.fragment, m.fragment, r1.fragment, true);
  else if (x < 0 && z > 0)
    NameTwoPrefixes(context, fragment, r1.fragment, m.fragment, r2.fragment, true);
  else
    return false;
  return true;
}

std::string FusionPrefixStem(const NameFragment& component, char& connector,
                             const NamingContext& context) {
  const StylePreset& style = *context.style;
  if (component.allPositionsEquivalent != 0) {
    // All-alike components use their alternative stem; only "benz" keeps the 'o' connector.
    connector = component.alternativeStem == "benz" ? 'o' : 'a';
    return component.alternativeStem;
  }
  connector = 'o';
  const std::string& stem = component.stem;
  if (stem == "1-benzofuran") return "[1]benzofur";
  if (stem == "2-benzofuran") return "[2]benzofur";
  if (stem == "anthracen") {
    connector = 'a';
    return "anthr";
  }
  // The shortened forms of these two stems are used only under style flag 3.
  if (stem == "acenaphthylen" && style.Flag(3)) return "acenaphth";
  if (stem == "perylen" && style.Flag(3)) return "peryl";
  static const char* const kShort[][2] = {
      {"benzofuran", "benzofur"}, {"furan", "fur"},         {"imidazol", "imidaz"},
      {"isobenzofuran", "isobenzofur"}, {"naphthalen", "naphth"}, {"phenanthren", "phenanthr"},
      {"pyridin", "pyrid"},     {"pyrimidin", "pyrimid"}, {"thiophen", "thien"}};
  for (const auto& entry : kShort)
    if (stem == entry[0]) return entry[1];
  return stem;
}

std::string FusionBaseName(const NameFragment& component, bool& elision,
                           const NamingContext& context) {
  const StylePreset& style = *context.style;
  const std::string& stem = component.stem;
  // Elision applies when style flag 3 is set and the base stem begins with 'a' or 'i'; the caller
  // then drops the prefix's connector.
  elision = style.Flag(3) && !stem.empty() && (stem[0] == 'a' || stem[0] == 'i');
  static const char* const kBracketed[] = {
      "1,5-naphthyridin",  "1,6-naphthyridin",  "1,7-naphthyridin",  "1,8-naphthyridin",
      "2,6-naphthyridin",  "2,7-naphthyridin",  "1,7-phenanthrolin", "1,8-phenanthrolin",
      "1,9-phenanthrolin", "1,10-phenanthrolin", "2,7-phenanthrolin", "2,8-phenanthrolin",
      "2,9-phenanthrolin", "3,7-phenanthrolin", "3,8-phenanthrolin", "4,7-phenanthrolin"};
  for (const char* name : kBracketed) {
    if (stem != name) continue;
    // Style flag 15 keeps the locants unbracketed after a hyphen. Otherwise the locants move into
    // brackets, e.g. "1,5-naphthyridin" becomes "[1,5]naphthyridin".
    if (style.Flag(15)) return "-" + stem;
    const std::size_t dash = stem.find('-');
    std::string bracketed;
    bracketed.reserve(stem.size() + 1);
    bracketed += '[';
    bracketed.append(stem, 0, dash);
    bracketed += ']';
    bracketed.append(stem, dash + 1, std::string::npos);
    return bracketed;
  }
  if (stem == "1-benzofuran") return "[1]benzofuran";
  if (stem == "2-benzofuran") return "[2]benzofuran";
  if (stem == "as-indacen") return "-as-indacen";
  if (stem == "s-indacen") return "-s-indacen";
  return stem;
}

namespace {

const ZQAtomBase* FindAtomByLocant(const ZQMolBase& base, const NamingContext& context,
                                   LocantCode locant) {
  // The first atom in mol order that holds the locant, or null.
  const ZQAtomBase* found = nullptr;
  ROVeza::ZQForEachAtomOfMol(base, [&](ZQAtomBase* atom) {
    if (found == nullptr && context.atoms[atom->GetMapNumber()].locant == locant) found = atom;
  });
  return found;
}

const ZQAtomBase* FindNeighbourByLocant(const ZQAtomBase* atom, const NamingContext& context,
                                        LocantCode locant) {
  const ZQAtomBase* found = nullptr;
  ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
    const ZQAtomBase* other = bond->OtherEnd(atom);
    if (found == nullptr && context.atoms[other->GetMapNumber()].locant == locant) found = other;
  });
  return found;
}

}  // namespace

// Finds locant 1, then its neighbour holding 2 (or 1a when there is no 2), and walks the periphery
// from there. The side from order[k] to order[k+1] gets letter 'a' + k. For example, fusion atoms
// at order[1] and order[2] give 'b'.
bool FusionBondLetter(const ZQMolBase& base, const NamingContext& context, unsigned i1,
                      unsigned i2, char& letter, bool& reversed) {
  const ZQAtomBase* one = FindAtomByLocant(base, context, PlainLocant(1));
  if (one == nullptr) return false;
  const ZQAtomBase* next = FindNeighbourByLocant(one, context, PlainLocant(2));
  if (next == nullptr)
    next = FindNeighbourByLocant(one, context, MakeLocant(kLocantKindPlain, 1, 1, 0));
  if (next == nullptr) return false;
  FusionPeriphery periphery;
  std::vector<ZQAtomBase*> order;
  if (!periphery.Walk(one, next, order)) return false;
  // At most 26 sides get a letter; a fusion bond beyond the 26th side is not found.
  const std::size_t sides = std::min<std::size_t>(order.size(), 26);
  for (std::size_t k = 0; k < sides; ++k) {
    const unsigned a = order[k]->GetMapNumber();
    // The modulo wraps the last atom back to the first, so the closing side is lettered too.
    const unsigned b = order[(k + 1) % order.size()]->GetMapNumber();
    if ((a == i1 && b == i2) || (a == i2 && b == i1)) {
      letter = static_cast<char>('a' + k);
      // reversed records that the periphery meets i2 first, so the prefix locants are cited in the
      // base's lettering direction.
      reversed = a == i2;
      return true;
    }
  }
  return false;
}

}  // namespace ZQIUPAC
