#include "iupac/zones.h"

#include <algorithm>
#include <cstdio>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/notation/canonical_ranking.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/ring_perception.h"
#include "iupac/chain_parent.h"
#include "iupac/functional_class.h"
#include "iupac/group_kinds.h"
#include "iupac/group_perception.h"
#include "iupac/held_names.h"
#include "iupac/name_structure.h"
#include "iupac/monocycle_names.h"
#include "iupac/prefixes.h"
#include "iupac/ring_parent.h"
#include "iupac/stereo_numbering.h"
#include "iupac/substituent_cache.h"

namespace ZQIUPAC {

namespace {

// Atomic numbers of the heteroatom seniority list, most senior first.
constexpr unsigned kSeniorityElements[kZoneHeteroElementCount] = {
    9, 17, 35, 53, 8, 16, 34, 52, 7, 15, 33, 51, 83, 14, 32, 50, 82, 5, 13, 31, 49, 81};

// The weight of an element in a zone's heteroatom weight; 0 for carbon.
unsigned ElementWeight(unsigned atomicNumber) {
  switch (atomicNumber) {
    case 6: return 0;
    case 7: return 19;
    case 15: return 18;
    case 33: return 17;
    case 51: return 16;
    case 83: return 15;
    case 14: return 14;
    case 32: return 13;
    case 50: return 12;
    case 82: return 11;
    case 5: return 10;
    case 13: return 9;
    case 31: return 8;
    case 49: return 7;
    case 81: return 6;
    case 8: return 5;
    case 16: return 4;
    case 34: return 3;
    case 52: return 2;
    default: return 1;
  }
}

ROVeza::ZQAtomBase* OtherEnd(const ROVeza::ZQBondBase* bond, const ROVeza::ZQAtomBase* atom) {
  return bond->GetBeginAtom() == atom ? bond->GetEndAtom() : bond->GetBeginAtom();
}

int ZoneOf(const NamingContext& context, const ROVeza::ZQAtomBase* atom) {
  const unsigned idx = atom->GetIdx();
  return idx < context.zones.size() ? context.zones[idx] : 0;
}

// +1 when a is larger, -1 when b is, 0 when equal (the larger is better).
int More(unsigned a, unsigned b) { return a > b ? 1 : (a < b ? -1 : 0); }

// Whether an atom of an element other than hydrogen carries an isotope mass.
// Parent, suffix, prefix and class-word names say nothing of a labelled
// carbon, nitrogen or oxygen ("O[14CH2]CCl" is not 2-chloroethanol); only
// isotopic hydrogens, which stay atoms, get names of their own as
// substituents. The number on an attachment atom of atomic number 0 ("[1*]")
// labels the attachment, not an isotope, and leaves the name as it is.
bool HasLabelledHeavyAtom(const ROVeza::ZQMolBase& part) {
  bool labelled = false;
  ROVeza::ZQForEachAtomOfMol(part, [&](const ROVeza::ZQAtomBase* atom) {
    if (atom->GetAtomicNumber() > 1 && atom->GetMass() != 0) labelled = true;
  });
  return labelled;
}

// Installs the substituent cache as the namer of prefix collection for the
// time of one part and puts the previous namer back afterwards.
class NamerScope {
 public:
  NamerScope() : previous_(SetSubstituentNamer(&CacheFunctionalGroup)) {}
  ~NamerScope() { SetSubstituentNamer(previous_); }
  NamerScope(const NamerScope&) = delete;
  NamerScope& operator=(const NamerScope&) = delete;

 private:
  SubstituentNamer previous_;
};

}  // namespace

bool LocantOneImplied(const NameFragment& fragment) {
  return fragment.allPositionsEquivalent != 0 || fragment.stem == "benzene" ||
         fragment.stem == "coronene";
}

void MarkReachableAtoms(ROVeza::ZQAtomBase* start, std::uint8_t* mask) {
  if (mask[start->GetIdx()] != 0) return;
  mask[start->GetIdx()] = 1;
  std::vector<ROVeza::ZQAtomBase*> stack{start};
  while (!stack.empty()) {
    ROVeza::ZQAtomBase* atom = stack.back();
    stack.pop_back();
    ROVeza::ZQForEachBondOfAtom(atom, [&](ROVeza::ZQBondBase* bond) {
      ROVeza::ZQAtomBase* next = OtherEnd(bond, atom);
      std::uint8_t& byte = mask[next->GetIdx()];
      if (byte != 0) return;
      byte = 1;
      stack.push_back(next);
    });
  }
}

int FindSeniorGroupKind(NamingContext& context) {
  int senior = 0;
  ROVeza::ZQForEachAtomOfMol(*context.mol, [&](ROVeza::ZQAtomBase* atom) {
    const unsigned idx = atom->GetIdx();
    if (idx >= context.atoms.size()) return;
    const int kind = GroupKindOfAtomCode(context.atoms[idx].finalCode, *context.style);
    if (kind != 0 && (senior == 0 || kind < senior)) senior = kind;
  });
  if (NamingDebugLevel != 0)
    std::printf("Senior characteristic group ... %s\n", GroupKindName(senior));
  return senior;
}

void FillChainZone(ROVeza::ZQAtomBase* atom, std::vector<int>& zones, int zone) {
  if (atom->GetAtomicNumber() != 6 || zones[atom->GetIdx()] != 0) return;
  zones[atom->GetIdx()] = zone;
  std::vector<ROVeza::ZQAtomBase*> stack{atom};
  while (!stack.empty()) {
    ROVeza::ZQAtomBase* current = stack.back();
    stack.pop_back();
    ROVeza::ZQForEachBondOfAtom(current, [&](ROVeza::ZQBondBase* bond) {
      ROVeza::ZQAtomBase* next = OtherEnd(bond, current);
      int& slot = zones[next->GetIdx()];
      if (slot != 0 || next->GetAtomicNumber() != 6) return;
      slot = zone;
      stack.push_back(next);
    });
  }
}

unsigned AssignChainZones(NamingContext& context) {
  unsigned last = context.ringSystemCount;
  ROVeza::ZQForEachAtomOfMol(*context.mol, [&](ROVeza::ZQAtomBase* atom) {
    if (atom->GetAtomicNumber() != 6 || context.zones[atom->GetIdx()] != 0) return;
    ++last;
    FillChainZone(atom, context.zones, static_cast<int>(last));
  });
  return last;
}

std::array<unsigned, kZoneHeteroElementCount> CountZoneHeteroatoms(const NamingContext& context,
                                                                   unsigned zone) {
  std::array<unsigned, kZoneHeteroElementCount> counts{};
  ROVeza::ZQForEachAtomOfMol(*context.mol, [&](ROVeza::ZQAtomBase* atom) {
    if (ZoneOf(context, atom) != static_cast<int>(zone)) return;
    const unsigned z = atom->GetAtomicNumber();
    for (unsigned k = 0; k < kZoneHeteroElementCount; ++k)
      if (kSeniorityElements[k] == z) ++counts[k];
  });
  return counts;
}

int CompareZones(const NamingContext& context, const std::vector<ZoneRecord>& records, unsigned p,
                 unsigned q) {
  const ZoneRecord& a = records[p];
  const ZoneRecord& b = records[q];
  if (int c = More(a.principalGroups, b.principalGroups)) return c;
  if (a.ringMark != b.ringMark) {
    if (int c = More(a.heteroatomWeight, b.heteroatomWeight)) return c;
    return a.ringMark != 0 ? 1 : -1;
  }
  if (a.ringMark != 0) {
    if ((a.heteroatomWeight > 0) != (b.heteroatomWeight > 0)) return a.heteroatomWeight > 0 ? 1 : -1;
    if ((a.heteroatomWeight == 19) != (b.heteroatomWeight == 19))
      return a.heteroatomWeight == 19 ? 1 : -1;
    const auto& countsA = a.heteroCounts;
    const auto& countsB = b.heteroCounts;
    for (unsigned k = 0; k < kZoneHeteroElementCount; ++k)
      if ((countsA[k] > 0) != (countsB[k] > 0)) return countsA[k] > 0 ? 1 : -1;
    const long ringsA = static_cast<long>(a.bonds) - static_cast<long>(a.atoms);
    const long ringsB = static_cast<long>(b.bonds) - static_cast<long>(b.atoms);
    if (ringsA != ringsB) return ringsA > ringsB ? 1 : -1;
    if (int c = More(a.atoms, b.atoms)) return c;
    if (int c = More(a.heteroatoms, b.heteroatoms)) return c;
    for (unsigned k = 0; k < kZoneHeteroElementCount; ++k)
      if (int c = More(countsA[k], countsB[k])) return c;
    if (int c = More(b.hydrogens, a.hydrogens)) return c;
  } else {
    if (context.style->Flag(3)) {
      if (int c = More(a.multipleBonds, b.multipleBonds)) return c;
      if (int c = More(a.doubleBonds, b.doubleBonds)) return c;
    }
    if (int c = More(a.atoms, b.atoms)) return c;
    if (int c = More(a.multipleBonds, b.multipleBonds)) return c;
    if (int c = More(a.doubleBonds, b.doubleBonds)) return c;
  }
  return More(a.substituents, b.substituents);
}

namespace {

// Whether the part has an atom or double bond whose configuration the name
// can cite.
bool HasCitedStereo(const NamingContext& context) {
  if (!NamesCiteStereo(context)) return false;
  bool any = false;
  ROVeza::ZQForEachAtomOfMol(*context.mol, [&any](ROVeza::ZQAtomBase* atom) {
    if (atom->HasStereoSpecified(ROVeza::ZQTagAnyStereo)) any = true;
  });
  if (any) return true;
  ROVeza::ZQForEachBondOfMol(*context.mol, [&any](ROVeza::ZQBondBase* bond) {
    if (bond->GetOrder() == 2 && bond->HasStereoSpecified(ROVeza::ZQTagAnyStereo)) any = true;
  });
  return any;
}

// The configurations of the zone's own atoms: for each atom with one, its
// element, degree and hydrogen count with the descriptor cited, ascending.
// Rings that the part's symmetry maps onto each other with the same
// configurations have equal lists.
std::vector<unsigned> ZoneConfigurations(NamingContext& context, unsigned zone) {
  std::vector<unsigned> list;
  const auto [first, end] = context.AtomsOfZone(zone);
  for (auto it = first; it != end; ++it) {
    ROVeza::ZQAtomBase* atom = *it;
    if (!atom->HasStereoSpecified(ROVeza::ZQTagAnyStereo)) continue;
    const unsigned letter = static_cast<unsigned char>(CachedAtomDescriptor(context, atom));
    list.push_back((atom->GetAtomicNumber() << 16) | ((atom->GetDegree() & 0xF) << 12) |
                   ((atom->GetImplicitHCount() & 0xF) << 8) | letter);
  }
  std::sort(list.begin(), list.end());
  return list;
}

// The symmetry classes of the zone's atoms, ascending.
std::vector<unsigned> ZoneSymmetryClasses(NamingContext& context, unsigned zone) {
  std::vector<unsigned> classes;
  const auto [first, end] = context.AtomsOfZone(zone);
  for (auto it = first; it != end; ++it) classes.push_back((*it)->GetSymmetryClass());
  std::sort(classes.begin(), classes.end());
  return classes;
}

}  // namespace

unsigned BreakRingZoneTie(NamingContext& context, std::vector<ZoneRecord>& records, unsigned best) {
  // Ring zones tied on every count are told apart by their substituent
  // prefixes, collected on each ring as named and numbered for a parent.
  // With a senior group the prefixes decide only between rings alike in
  // everything but configuration (the halves of a dimer whose halves are
  // mirror images), which the atom order cannot tell apart; otherwise the
  // lowest-numbered zone stays. Only rings whose own atoms differ in
  // configuration, and that the part's symmetry (its graph, configurations
  // aside) maps onto each other, can be alike in that way: the others are
  // not named for the comparison.
  const bool configurationOnly = context.seniorKind != 0;
  if (configurationOnly && !HasCitedStereo(context)) return best;
  std::vector<unsigned> bestConfigurations;
  std::vector<unsigned> bestClasses;
  bool classesAssigned = false;
  const auto mirrorOfBest = [&](unsigned z) {
    if (ZoneConfigurations(context, z) == bestConfigurations) return false;
    if (!classesAssigned) {
      ROVeza::ZQAssignSymmetryClasses(*context.mol, false, false);
      bestClasses = ZoneSymmetryClasses(context, best);
      classesAssigned = true;
    }
    return ZoneSymmetryClasses(context, z) == bestClasses;
  };
  if (configurationOnly) bestConfigurations = ZoneConfigurations(context, best);
  auto prefixesOf = [&context](unsigned zone, PrefixList& list) {
    NameFragment scratch;
    NameRingSystem(context, scratch, zone);
    bool plain = true;
    CollectRingParentPrefixes(context, zone, plain, list, false);
  };
  PrefixList bestList;
  bool bestNamed = false;
  const unsigned last = static_cast<unsigned>(records.size()) - 1;
  for (unsigned z = best + 1; z <= last; ++z) {
    if (records[z].tieMark == 0) continue;
    if (configurationOnly && !mirrorOfBest(z)) continue;
    if (!bestNamed) {
      prefixesOf(best, bestList);
      bestNamed = true;
    }
    PrefixList list;
    prefixesOf(z, list);
    const int c = configurationOnly ? CompareParentCandidatesByConfiguration(list, bestList)
                                    : CompareParentCandidatesByPrefixes(list, bestList);
    if (c > 0) {
      for (unsigned y = best; y < z; ++y) records[y].tieMark = 0;
      best = z;
      bestList = std::move(list);
      if (configurationOnly) bestConfigurations = ZoneConfigurations(context, best);
    } else if (c < 0) {
      records[z].tieMark = 0;
    }
  }
  return best;
}

unsigned ChooseParentZone(NamingContext& context) {
  const unsigned zoneCount = context.zoneCount;
  if (zoneCount < 2) return zoneCount;
  std::vector<ZoneRecord> records(zoneCount + 1);
  for (unsigned z = 1; z <= context.ringSystemCount && z <= zoneCount; ++z) records[z].ringMark = 1;
  const int senior = context.seniorKind;

  ROVeza::ZQForEachAtomOfMol(*context.mol, [&](ROVeza::ZQAtomBase* atom) {
    const int z = ZoneOf(context, atom);
    ZoneRecord& own = records[static_cast<unsigned>(z)];
    ++own.atoms;
    own.hydrogens += atom->GetImplicitHCount();
    const unsigned element = atom->GetAtomicNumber();
    if (element != 6) {
      ++own.heteroatoms;
      const unsigned weight = ElementWeight(element);
      if (weight > own.heteroatomWeight) own.heteroatomWeight = weight;
      for (unsigned k = 0; k < kZoneHeteroElementCount; ++k)
        if (kSeniorityElements[k] == element) ++own.heteroCounts[k];
    }
    ROVeza::ZQForEachBondOfAtom(atom, [&](ROVeza::ZQBondBase* bond) {
      if (ZoneOf(context, OtherEnd(bond, atom)) != z) ++own.substituents;
    });
    if (senior == 0) return;
    const int kind = GroupKindOfAtomCode(context.atoms[atom->GetIdx()].finalCode, *context.style);
    if (kind != senior) return;
    if (senior == 98 || senior == 561) {
      ROVeza::ZQForEachBondOfAtom(atom, [&](ROVeza::ZQBondBase* bond) {
        if (bond->GetOrder() == 2)
          ++records[static_cast<unsigned>(ZoneOf(context, OtherEnd(bond, atom)))].principalGroups;
      });
      return;
    }
    bool zoned = false;
    ROVeza::ZQForEachBondOfAtom(atom, [&](ROVeza::ZQBondBase* bond) {
      const int nz = ZoneOf(context, OtherEnd(bond, atom));
      if (nz == 0) return;
      zoned = true;
      ++records[static_cast<unsigned>(nz)].principalGroups;
    });
    if (!zoned) ++own.principalGroups;
  });

  ROVeza::ZQForEachBondOfMol(*context.mol, [&](ROVeza::ZQBondBase* bond) {
    const int z = ZoneOf(context, bond->GetBeginAtom());
    if (z != ZoneOf(context, bond->GetEndAtom())) return;
    ZoneRecord& record = records[static_cast<unsigned>(z)];
    ++record.bonds;
    if (bond->IsInRing()) return;
    const unsigned order = bond->GetOrder();
    if (order == 2) {
      ++record.doubleBonds;
      ++record.multipleBonds;
    } else if (order == 3 || order == 4) {
      ++record.multipleBonds;
    }
  });

  if (NamingDebugLevel != 0)
    for (unsigned z = 1; z <= zoneCount; ++z)
      std::printf("zone #%d: ring=%c suffix=%d atoms=%d hetero=%d hcount=%d subst=%d\n",
                  static_cast<int>(z), records[z].ringMark != 0 ? 'Y' : 'N',
                  static_cast<int>(records[z].principalGroups), static_cast<int>(records[z].atoms),
                  static_cast<int>(records[z].heteroatoms), static_cast<int>(records[z].hydrogens),
                  static_cast<int>(records[z].substituents));

  unsigned best = 1;
  unsigned ties = 0;
  for (unsigned z = 2; z <= zoneCount; ++z) {
    const int c = CompareZones(context, records, z, best);
    if (c > 0) {
      best = z;
      ties = 0;
    } else if (c == 0) {
      ++ties;
    }
  }
  if (ties != 0) {
    for (unsigned z = 1; z <= zoneCount; ++z)
      if (z == best || CompareZones(context, records, z, best) == 0) records[z].tieMark = 1;
    if (best <= context.ringSystemCount) best = BreakRingZoneTie(context, records, best);
  }
  return best;
}

namespace {

std::string NamePartFromContext(ROVeza::ZQMolBase& part, NamingContext& context) {
  context.BindAtoms();
  PerceiveCharacteristicGroups(context);
  context.seniorKind = FindSeniorGroupKind(context);

  ROVeza::ZQPerceiveRingMembership(part);
  const int rings = ROVeza::ZQLabelRingSystems(part, context.zones.data());
  context.ringSystemCount = rings > 0 ? static_cast<unsigned>(rings) : 0;
  context.zoneCount = AssignChainZones(context);
  context.IndexZones();
  if (NamingDebugLevel != 0) {
    std::printf("%d Zones\n", static_cast<int>(context.zoneCount));
    std::printf("%d Ring Systems\n", static_cast<int>(context.ringSystemCount));
  }

  // A labelled heavy atom has no expression in these names: the name would be
  // that of the unlabelled compound, so the part has none.
  if (HasLabelledHeavyAtom(part)) return "BLAH";
  if (IsFunctionalClassKind(context.seniorKind, *context.style))
    return NameByFunctionalClass(context);
  if (context.zoneCount == 0) return "BLAH";
  context.parentZone = context.zoneCount == 1 ? 1 : ChooseParentZone(context);
  if (NamingDebugLevel != 0)
    std::printf("Parent zone = %d\n", static_cast<int>(context.parentZone));
  if (context.parentZone > context.ringSystemCount) return NameChainParent(context);
  return NameRingParent(context);
}

}  // namespace

std::string NamePartByZones(ROVeza::ZQMolBase& part, const StylePreset& style,
                            bool* withoutPrefixes) {
  NamerScope namer;
  NamingContext context(part, style);
  // Long substituent names are held once in the cache (held_names.h); the
  // part's name is written out whole while the cache lives.
  const HeldNameScope held(context.substituentCache);
  std::string name = WriteOutHeldNames(NamePartFromContext(part, context));
  // Every substituent named for the part passes through its cache; an empty
  // cache means that none was, not even for a parent that lost the choice.
  if (withoutPrefixes != nullptr) *withoutPrefixes = context.substituentCache.empty();
  return name;
}

}  // namespace ZQIUPAC
