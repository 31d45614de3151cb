/*
 * Names a monocyclic ring and is also the entry point for naming any ring system. NameRingSystem
 * copies one zone of the part into a separate molecule, turning each bond that leaves the zone
 * into extra hydrogens on its zone atom. NameRingSystemOfMolecule then hands a single ring to
 * NameSimpleRing and anything larger to NameComplexRing. NameSimpleRing tries, in order,
 * carbocycle names, table lookups, Hantzsch-Widman names and finally a cycloalkane name with
 * skeletal replacement prefixes, filling the NameFragment's stem, ending and flags. HydroPrefixes,
 * RingIonSuffix and SkeletalReplacementPrefixes read ring locants from context.atoms through each
 * copy atom's map number, so they are called only after NumberMonocycle has numbered the ring. A
 * ring that cannot be expressed gets the stem or text "BLAH", a count in
 * NamingSeamUseCounts().inexpressibleRings, and a false return.
 */
#include "iupac/monocycle_names.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_copy.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/bond_walk.h"
#include "iupac/locants.h"
#include "iupac/name_dictionary.h"
#include "iupac/naming_seams.h"
#include "iupac/polycycle_names.h"
#include "iupac/numerical_terms.h"
#include "iupac/prefixes.h"
#include "iupac/ring_keys/ring_skeleton.h"
#include "iupac/ring_numbering.h"
#include "iupac/ring_system.h"
#include "iupac/ring_tables.h"
#include "system/iterator.h"

namespace ZQIUPAC {

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;

// The part's atom behind a copy atom: the copy atom's map number indexes context.atomPointers, and
// a number past its end gives null.
ZQAtomBase* PartAtom(const NamingContext& context, const ZQAtomBase* copyAtom) {
  const unsigned idx = copyAtom->GetMapNumber();
  return idx < context.atomPointers.size() ? context.atomPointers[idx] : nullptr;
}

// Same lookup into context.atoms for the locant; an out-of-range map number gives 0, which callers
// treat as "no locant" and skip.
LocantCode LocantOf(const NamingContext& context, const ZQAtomBase* copyAtom) {
  const unsigned idx = copyAtom->GetMapNumber();
  return idx < context.atoms.size() ? context.atoms[idx].locant : 0;
}

// The lambda locant text of a non-standard bonding number.
std::string LambdaText(unsigned valence, const StylePreset& style) {
  // 32 bytes hold either form for any unsigned valence: at most 10 digits plus 8 fixed characters.
  char text[32];
  // Style flag 13 picks the plain form, so valence 5 gives "lambda*5*"; otherwise it gives the
  // markup "$l^{5}".
  std::snprintf(text, sizeof text, style.Flag(13) ? "lambda*%u*" : "$l^{%u}", valence);
  return text;
}

bool EndsWith(const std::string& text, char c) { return !text.empty() && text.back() == c; }

// The retained names of partly hydrogenated five-membered rings
// ("2-pyrazolin", "3-imidazolin", "4-oxazolin") begin with the locant of
// their one double bond; that locant, or 0 for a stem that fixes none
// ("pyrrolidin", "1,2-oxazolidin").
unsigned NamedDoubleBondLocant(const std::string& stem) {
  std::size_t i = 0;
  unsigned locant = 0;
  // The digit run stops once the value reaches 100, which keeps it from overflowing; "1234-…" then
  // reads 123, meets '4' instead of '-', and yields 0.
  while (i < stem.size() && stem[i] >= '0' && stem[i] <= '9' && locant < 100)
    locant = locant * 10 + static_cast<unsigned>(stem[i++] - '0');
  const std::string ending = "olin";
  // Requires at least one digit, then a hyphen, then a lowercase letter, and the "olin" ending:
  // "2-pyrazolin" gives 2, "pyrrolidin" fails at i == 0, and "1,2-oxazolidin" fails at the comma.
  if (i == 0 || i + 1 >= stem.size() || stem[i] != '-' || stem[i + 1] < 'a' || stem[i + 1] > 'z' ||
      stem.size() < ending.size() || stem.compare(stem.size() - ending.size(), ending.size(), ending) != 0)
    return 0;
  return locant;
}

bool IsOneOf(unsigned z, std::initializer_list<unsigned> elements) {
  return std::find(elements.begin(), elements.end(), z) != elements.end();
}

// One heteroatom of a Hantzsch-Widman name.
struct HeteroItem {
  // Atomic number, which sets the prefix and the seniority order.
  unsigned element;
  LocantCode locant;
  // Valence cited as a lambda locant; 0 when the atom is charged, has standard bonding, or the
  // ring is named as a component.
  unsigned lambda;
};

// The ring stem of a Hantzsch-Widman name by ring size; e is set when the
// ending "e" follows.
std::string HantzschWidmanStem(unsigned n, bool saturated, bool older, bool nitrogen,
                               bool other, unsigned last, const StylePreset& style, bool& e) {
  // The ending "e" is kept by default; only unsaturated rings of six to ten atoms in the older
  // style can clear it.
  e = true;
  switch (n) {
    case 3:
      if (saturated) return nitrogen ? "iridin" : "iran";
      // An unsaturated three-ring takes "iren" unless it has nitrogen, and in the newer style also
      // whenever another heteroatom sits beside the nitrogen.
      return (!nitrogen || (!older && other)) ? "iren" : "irin";
    case 4:
      if (saturated) return nitrogen ? "etidin" : "etan";
      return "et";
    case 5:
      if (saturated) return nitrogen ? "olidin" : "olan";
      return "ol";
    case 6:
      if (older) {
        if (saturated) {
          // B, N, Si, P, Ge, Sn, Pb among the items is asked by the caller
          // through other == false; see HantzschWidmanName.
          return {};
        }
        // last is the atomic number of the least senior item after the caller's sort, so it is the
        // prefix written next to the stem.
        e = nitrogen;
        if (last == 15) return "orin";
        if (last == 33) return "enin";
        if (last == 51) return style.Flag(3) ? "in" : "inin";
        return "in";
      }
      // Newer style: "an" only when the last item is one of the listed elements; "inin" likewise
      // depends on the last item.
      if (saturated) return IsOneOf(last, {8, 16, 34, 52, 80, 83}) ? "an" : "inan";
      return IsOneOf(last, {5, 9, 15, 17, 33, 35, 51, 53}) ? "inin" : "in";
    case 7:
      if (saturated) return "epan";
      // For seven to ten atoms, the older style keeps "e" only when nitrogen is present.
      e = !older || nitrogen;
      return "epin";
    case 8:
      if (saturated) return "ocan";
      e = !older || nitrogen;
      return "ocin";
    case 9:
      if (saturated) return "onan";
      e = !older || nitrogen;
      return "onin";
    case 10:
      if (saturated) return "ecan";
      e = !older || nitrogen;
      return "ecin";
    default:
      // Sizes outside 3 to 10 give an empty stem.
      return {};
  }
}

// Indexed by ReplacementItem::kind: 0 neutral, 1 a cation with one bond more than standard, 2 an
// anion with one bond more, 3 a cation with one fewer, 4 an anion with one fewer.
const char* const kReplacementKindEndings[] = {"a", "onia", "anuida", "anylia", "anida"};

struct ReplacementItem {
  unsigned element;
  LocantCode locant;
  // Index into kReplacementKindEndings, set only for charged atoms.
  unsigned kind;
  // Valence to cite as a lambda locant, or 0 for standard bonding.
  unsigned lambda;
};

// The replacement item of a ring atom; false when the atom cannot be
// expressed. present is cleared for a tetravalent neutral carbon.
bool MakeReplacementItem(const ZQAtomBase& atom, LocantCode locant, ReplacementItem& item,
                         bool& present) {
  const unsigned z = atom.GetAtomicNumber();
  const int q = atom.GetFormalCharge();
  const unsigned v = atom.GetValence();
  item = {z, locant, 0, 0};
  present = true;
  // Carbon gets no prefix; the ring is still expressible only when this carbon is neutral and has
  // four bonds.
  if (z == 6) {
    present = false;
    return q == 0 && v == 4;
  }
  if (IsOneOf(z, {5, 7, 15, 33, 51, 83})) {
    if (q == 0) {
      // Standard bonding here is 3, so a neutral atom with 5 bonds gets lambda 5 and one with 3
      // gets none.
      item.lambda = v == 3 ? 0 : v;
      return true;
    }
    if (q == 1 && (v == 4 || v == 2)) {
      // A four-bond cation has one bond over the standard 3 (kind 1, "onia"); a two-bond cation
      // has one under (kind 3, "anylia").
      item.kind = v == 4 ? 1 : 3;
      return true;
    }
    if (q == -1 && (v == 2 || v == 4)) {
      item.kind = v == 2 ? 4 : 2;
      return true;
    }
    return false;
  }
  if (IsOneOf(z, {8, 16, 34, 52})) {
    if (q == 0) {
      // Standard bonding for this group is 2; for example a neutral S with 4 bonds is cited with
      // lambda 4.
      item.lambda = v == 2 ? 0 : v;
      return true;
    }
    if (q == 1 && v == 3) {
      item.kind = 1;
      return true;
    }
    return false;
  }
  if (IsOneOf(z, {9, 17, 35, 53})) {
    if (q == 0) {
      // No standard valence counts here, so a neutral atom of this group always carries its
      // valence, for example 3 for a three-bond iodine.
      item.lambda = v;
      return true;
    }
    if (q == 1 && v == 2) {
      item.kind = 1;
      return true;
    }
    return false;
  }
  if (IsOneOf(z, {14, 32, 50, 82})) {
    if (q == 0) {
      // Standard bonding here is 4; the charge cases follow the same one-over/one-under rule with
      // 5 and 3 bonds.
      item.lambda = v == 4 ? 0 : v;
      return true;
    }
    if (q == 1 && (v == 5 || v == 3)) {
      item.kind = v == 5 ? 1 : 3;
      return true;
    }
    if (q == -1 && (v == 3 || v == 5)) {
      item.kind = v == 3 ? 4 : 2;
      return true;
    }
    return false;
  }
  // Any other element that has a replacement seniority may appear only when neutral;
  // HasStandardBonding decides whether it needs a lambda.
  if (ReplacementSeniority(z) != 0 && q == 0) {
    item.lambda = HasStandardBonding(atom) ? 0 : v;
    return true;
  }
  return false;
}

// An uncharged atom below the lowest standard valence of its element, or a
// chalcogen cation with an even number of bonds: a ring O+, S+ or Se+ of two
// bonds, or of four (a sulfonium with a ring double bond), is a radical
// cation, which the ring's name would give as the neutral ring.
bool HasFreeValence(const ZQAtomBase& atom) {
  const unsigned z = atom.GetAtomicNumber();
  const unsigned v = atom.GetValence();
  // A cation from the chalcogen list counts as a free valence only with an even number of bonds,
  // so a three-bond onium ion passes.
  if (atom.GetFormalCharge() == 1) return IsOneOf(z, {8, 16, 34, 52}) && v % 2 == 0;
  if (atom.GetFormalCharge() != 0) return false;
  // Neutral atoms are tested against the lowest standard valence of their group: 4, 3 and 2 for
  // the three lists.
  if (IsOneOf(z, {6, 14, 32, 50, 82})) return v < 4;
  if (IsOneOf(z, {5, 7, 15, 33, 51, 83})) return v < 3;
  if (IsOneOf(z, {8, 16, 34, 52})) return v < 2;
  return false;
}

}  // namespace

// Names the ring system held in one zone of the part by building a separate molecule of it;
// returns false, with stem "BLAH", for a free valence or an empty copy.
bool NameRingSystem(NamingContext& context, NameFragment& fragment, unsigned zone) {
  // A ring atom with a free valence (a radical or carbene centre) has no
  // expression in these names; naming the closed-shell ring would name
  // another compound.
  bool freeValence = false;
  const auto [firstAtom, endAtom] = context.AtomsOfZone(zone);
  for (auto it = firstAtom; it != endAtom; ++it)
    if (HasFreeValence(**it)) freeValence = true;
  if (freeValence) {
    ++NamingSeamUseCounts().inexpressibleRings;
    fragment.stem = "BLAH";
    return false;
  }
  // The zone's atoms and the bonds between them, in the part's order, each
  // bond leaving the zone a hydrogen more per unit of order on its atom in
  // the zone: the copy a subset by zone number gives, without a walk over
  // the part. (The hydrogens are added after the copy; its stereo does not
  // depend on them.)
  std::vector<ZQAtomBase*> atoms(firstAtom, endAtom);
  // Only bonds with both ends in the zone are copied; bonds that reach outside the zone are turned
  // into hydrogens further down.
  std::vector<ROVeza::ZQBondBase*> bonds;
  const auto [firstBond, endBond] = context.BondsOfZone(zone);
  const int z = static_cast<int>(zone);
  for (auto it = firstBond; it != endBond; ++it) {
    const unsigned b = (*it)->GetBeginAtom()->GetIdx(), e = (*it)->GetEndAtom()->GetIdx();
    if (context.zones[b] == z && context.zones[e] == z) bonds.push_back(*it);
  }
  // The copy gets exactly the listed atoms and bonds, with no ring perception of the part
  // involved.
  ROVeza::ZQGraphMol ring(ROVeza::ZQMolTypeDefault);
  ROVeza::ZQSubsetMolCore(
      *ring, *context.mol,
      new ZQSystem::ZQPtrArrayIter<ZQAtomBase>(atoms.data(), static_cast<unsigned>(atoms.size())),
      new ZQSystem::ZQPtrArrayIter<ROVeza::ZQBondBase>(bonds.data(),
                                                       static_cast<unsigned>(bonds.size())),
      false, false, nullptr, nullptr, nullptr);
  // k pairs each copy atom, in visiting order, with atoms[k], the part atom it was copied from.
  std::size_t k = 0;
  ROVeza::ZQForEachAtomOfMol(*ring, [&](ZQAtomBase* image) {
    const ZQAtomBase* atom = k < atoms.size() ? atoms[k] : nullptr;
    ++k;
    // Images with atomic number 0 get no added hydrogens.
    if (atom == nullptr || image->GetAtomicNumber() == 0) return;
    unsigned cut = 0;
    // Sums the orders of the atom's bonds to atoms outside the zone; a ring carbon double-bonded
    // to an exocyclic O gets 2 more implicit hydrogens.
    ROVeza::ZQForEachBondOfAtom(atom, [&](const ROVeza::ZQBondBase* bond) {
      const ZQAtomBase* other = bond->OtherEnd(atom);
      if (other != nullptr && context.zones[other->GetIdx()] != z) cut += bond->GetOrder();
    });
    if (cut != 0) image->SetImplicitHCount(image->GetImplicitHCount() + cut);
  });
  // An empty copy cannot be named.
  if (ring->AtomCount() == 0) {
    fragment.stem = "BLAH";
    return false;
  }
  // The zone is a ring system of the part: every atom of it lies on a ring
  // of its atoms, and every bond between two of them on one, so the copy's
  // ring membership is the part's, which the copy took over with its atoms
  // and bonds. Where the part's membership is perceived and says so, the
  // copy's is not perceived again.
  if (context.mol->TestFlags(ROVeza::ZQMolFlagRings)) {
    bool allInRing = true;
    for (const ZQAtomBase* atom : atoms) allInRing = allInRing && atom->IsInRing();
    for (const ROVeza::ZQBondBase* bond : bonds) allInRing = allInRing && bond->IsInRing();
    // The flag is set only when every copied atom and bond is in a ring of the part; otherwise the
    // copy's rings are left unperceived.
    if (allInRing) ring->SetFlags(ROVeza::ZQMolFlagRings, true);
  }
  PrepareRingSystemCopy(*ring);
  return NameRingSystemOfMolecule(context, fragment, *ring);
}

bool NameRingSystemOfMolecule(NamingContext& context, NameFragment& fragment,
                              ROVeza::ZQMolBase& ring) {
  // A connected ring system with as many bonds as atoms is a single ring (for example 6 atoms and
  // 6 bonds); anything with more bonds is fused, bridged or spiro.
  if (ring.BondCount() == ring.AtomCount()) return NameSimpleRing(context, fragment, ring, 0);
  return NameComplexRing(context, fragment, ring);
}

// mode is kRingParentMode when the ring is the parent; any other value names it as a component or
// substituent, which skips the table keyed by RingKey, the hydro prefixes and the ion endings.
bool NameSimpleRing(NamingContext& context, NameFragment& fragment, ROVeza::ZQMolBase& ring,
                    int mode) {
  const StylePreset& style = *context.style;
  const unsigned n = ring.AtomCount();
  // Numerical terms end at 9999, as for chains: a larger ring would take the
  // name of a smaller one ("cycloane" for 10,000 atoms, "cyclohenane" for
  // 30,001).
  if (n > 9999) {
    ++NamingSeamUseCounts().inexpressibleRings;
    fragment.stem = "BLAH";
    return false;
  }
  // The path lists the ring's atoms and bonds in ring order; every later step reads them by path
  // index.
  RingPath path(n);
  TraceRingPath(ring, context, path);
  bool carbocycle = true;
  // A missing path atom also rules out the carbocycle names.
  for (unsigned i = 0; i < n; ++i)
    if (path.atoms[i] == nullptr || path.atoms[i]->GetAtomicNumber() != 6) carbocycle = false;

  // Outside parent mode a carbocycle is named regardless of its bond orders: 6 atoms give benzene,
  // otherwise 8 atoms give "[8]annulen" plus the ending "e" unless style flag 3 or 13 asks for the
  // "cyclo…en" form.
  if (mode != kRingParentMode && carbocycle) {
    NumberMonocycle(path, context, false, false, mode);
    if (n == 6) {
      fragment.alternativeStem = "benz";
      fragment.stem = "benzene";
    } else {
      fragment.alternativeStem = "cyclo" + NumericalTerm(n, style);
      if (style.Flag(3) || style.Flag(13)) {
        fragment.stem = fragment.alternativeStem + "en";
      } else {
        char text[32];
        std::snprintf(text, sizeof text, "[%u]annulen", n);
        fragment.stem = text;
      }
      fragment.ending = "e";
    }
    fragment.allPositionsEquivalent = 1;
    fragment.simpleMultiplier = 0;
    fragment.bare = 1;
    fragment.locantFirst = 0;
    return true;
  }

  // Only a parent ring is looked up by its own key (and traced by it).
  const std::string key = mode == kRingParentMode ? RingKey(ring) : std::string();
  if (mode == kRingParentMode &&
      LookupRingTableName(SimpleRingName, fragment, key.c_str(), style, false) != nullptr) {
    // The stem's own double-bond locant is passed on to the numbering, for example 2 for
    // "2-pyrazolin".
    NumberMonocycle(path, context, true, false, kRingParentMode,
                    NamedDoubleBondLocant(fragment.stem));
    // parentTable false: a ring chalcogen cation with exactly two connections gets no "ium" ending
    // here.
    RingIonSuffix(ring, context, fragment, false);
    return true;
  }
  if (carbocycle) {
    NumberMonocycle(path, context, false, false, kRingParentMode);
    // A charged carbocycle keeps its charges through the ion endings, which
    // need locants even where the ring would otherwise go without.
    bool charged = false;
    for (unsigned j = 0; j < n; ++j)
      if (path.atoms[j]->GetFormalCharge() != 0) charged = true;
    // A uniform path carries no locants (CycloalkaneName omits them), but the ion endings cite
    // positions, so explicit locants are forced.
    if (charged && path.uniform != 0) {
      // Every start serves a uniform ring with at most a substituent at its
      // first atom; an unsubstituted one starts at its first charged atom.
      unsigned first = 0;
      while (path.atoms[first]->GetFormalCharge() == 0) ++first;
      if (SubstituentBondCount(*path.atoms[0]) == 0) RotateRingPath(path, static_cast<int>(first));
      path.uniform = 0;
      // After the optional rotation, the atoms are renumbered 1 to n along the path so their
      // locants match the path order.
      for (unsigned j = 0; j < n; ++j)
        context.atoms[path.atoms[j]->GetIdx()].locant = PlainLocant(j + 1);
    }
    CycloalkaneName(context, fragment, path);
    if (charged) RingIonSuffix(ring, context, fragment, true);
    return true;
  }

  const bool hw = IsHantzschWidmanRing(style, path);
  // A saturated parent Hantzsch-Widman ring needs no hydro prefixes, so only the ion endings are
  // added.
  if (hw && mode == kRingParentMode && AllBondsSingle(path)) {
    NumberMonocycle(path, context, true, false, kRingParentMode);
    HantzschWidmanName(context, fragment, path, false, false);
    RingIonSuffix(ring, context, fragment, true);
    return true;
  }

  // A listed ring implies standard bonding of its atoms: a ring with an atom
  // that needs a lambda locant goes to the names that give it.
  if (RingLookupMayFind(SimpleParentName, ring) && !HasLambdaAtom(context, ring) &&
      LookupRingTableName(SimpleParentName, fragment, SaturatedRingKey(ring).c_str(), style,
                          mode != kRingParentMode) != nullptr) {
    NumberMonocycle(path, context, true, true, mode);
    // Hydro prefixes and ion endings belong to the parent name only; a component or substituent
    // name stops at the stem.
    if (mode == kRingParentMode) {
      HydroPrefixes(context, fragment, ring);
      RingIonSuffix(ring, context, fragment, true);
    }
    return true;
  }
  if (hw) {
    NumberMonocycle(path, context, true, true, mode);
    HantzschWidmanName(context, fragment, path, false, mode != kRingParentMode);
    if (mode == kRingParentMode) {
      HydroPrefixes(context, fragment, ring);
      RingIonSuffix(ring, context, fragment, true);
    }
    return true;
  }
  // Outside parent mode nothing else is tried; the fragment is left as the earlier steps set it.
  if (mode != kRingParentMode) return false;

  if (ZQIUPACDebugLevel >= 1) std::printf("Difficult Simple Ring: %s\n", key.c_str());
  // Last resort for a heteroring that matches no other rule: a cycloalkane name with skeletal
  // replacement prefixes.
  NumberMonocycle(path, context, true, false, kRingParentMode, 0, true);
  // The replacement prefixes cite every heteroatom's locant, so a uniform path still gets plain
  // locants 1 to n.
  if (path.uniform != 0)
    for (unsigned j = 0; j < n; ++j)
      context.atoms[path.atoms[j]->GetIdx()].locant = PlainLocant(j + 1);
  CycloalkaneName(context, fragment, path);
  std::string text;
  // lone holds only for a ring CycloalkaneName left saturated (allPositionsEquivalent 1); only
  // then can a single prefix go without a locant.
  const bool expressed =
      SkeletalReplacementPrefixes(ring, context, text, fragment.allPositionsEquivalent != 0);
  fragment.allPositionsEquivalent = 0;
  // When an atom could not be expressed, text is "BLAH"; it is still put in front of the stem
  // while false is returned.
  if (!text.empty()) {
    if (!fragment.alternativeStem.empty()) fragment.alternativeStem = text + fragment.alternativeStem;
    fragment.stem = text + fragment.stem;
    fragment.locantFirst = 1;
  }
  return expressed;
}

void CycloalkaneName(NamingContext& context, NameFragment& fragment, const RingPath& path) {
  const StylePreset& style = *context.style;
  const unsigned n = path.count;
  unsigned doubles = 0, triples = 0;
  LocantList doubleLocants, tripleLocants;
  // Bond i of the path is cited as locant i+1; no locants are collected when the path is uniform.
  for (unsigned i = 0; i < n; ++i) {
    const unsigned order = path.bonds[i]->GetOrder();
    if (order == 2) {
      ++doubles;
      if (path.uniform == 0) doubleLocants.push_back(PlainLocant(i + 1));
    } else if (order == 3) {
      ++triples;
      if (path.uniform == 0) tripleLocants.push_back(PlainLocant(i + 1));
    }
  }
  std::string text = "cyclo" + NumericalTerm(n, style);
  if (doubles == 0 && triples == 0) {
    fragment.allPositionsEquivalent = 1;
    fragment.alternativeStem = text;
    text += "an";
  } else {
    fragment.allPositionsEquivalent = 0;
    // A connecting "a" goes before a multiplied first unsaturation: two or more double bonds or,
    // with none of those, two or more triple bonds.
    if (doubles > 1 || (doubles == 0 && triples > 1)) text += "a";
    auto unsaturation = [&](unsigned count, LocantList& locants, bool shortcut, const char* word) {
      // Locants are left out for a uniform path, or for a lone double or triple bond at 1 when the
      // other kind is absent; bare is cleared in that case.
      if (path.uniform != 0 || (shortcut && count == 1 && locants.size() == 1 &&
                                locants[0] == PlainLocant(1))) {
        fragment.bare = 0;
      } else {
        // FormatLocantList ends with "-", so one double bond at 1 and one triple bond at 3 give
        // "cyclo…-1-en-3-yn" before the ending "e".
        text += "-" + FormatLocantList(locants, false);
      }
      if (count > 1) text += MultiplyingPrefix(count, style);
      text += word;
    };
    if (doubles > 0) unsaturation(doubles, doubleLocants, triples == 0, "en");
    if (triples > 0) unsaturation(triples, tripleLocants, doubles == 0, "yn");
  }
  fragment.stem = text;
  fragment.ending = "e";
  if (ZQIUPACDebugLevel >= 1) std::printf("Ring Name: %se\n", text.c_str());
}

void HantzschWidmanName(NamingContext& context, NameFragment& fragment, const RingPath& path,
                        bool benzo, bool component) {
  const StylePreset& style = *context.style;
  const unsigned n = path.count;
  // Bonds count as saturated only for a standalone name; benzo and component names never use the
  // saturated stems.
  const bool saturated = !benzo && !component && AllBondsSingle(path);
  const bool older = style.Flag(2) || style.Flag(3);

  std::vector<HeteroItem> items;
  bool nitrogen = false, other = false;
  for (unsigned j = 0; j < n; ++j) {
    const ZQAtomBase& atom = *path.atoms[j];
    const unsigned z = atom.GetAtomicNumber();
    if (z == 6) continue;
    // Components and charged atoms never get a lambda locant; other atoms get one only for
    // non-standard bonding.
    const unsigned lambda =
        (component || atom.GetFormalCharge() != 0 || HasStandardBonding(atom)) ? 0
                                                                               : atom.GetValence();
    items.push_back({z, PlainLocant(j + 1), lambda});
    if (z == 7)
      nitrogen = true;
    else
      other = true;
  }
  // Most senior element first, and the same element by locant; different elements of equal
  // seniority keep their path order because the sort is stable.
  std::stable_sort(items.begin(), items.end(), [](const HeteroItem& x, const HeteroItem& y) {
    const int sx = ReplacementSeniority(x.element), sy = ReplacementSeniority(y.element);
    if (sx != sy) return sx > sy;
    return x.element == y.element && x.locant < y.locant;
  });
  const unsigned last = items.empty() ? 0 : items.back().element;

  bool e = true;
  std::string ringStem;
  // The older six-membered saturated stem is chosen here, from whether any of the listed elements
  // occur and from the last item, instead of in HantzschWidmanStem.
  if (n == 6 && older && saturated) {
    bool group = false;
    for (const HeteroItem& item : items)
      if (IsOneOf(item.element, {5, 7, 14, 15, 32, 50, 82})) group = true;
    if (group)
      ringStem = last == 15 ? "orinan" : "inan";
    else
      ringStem = last == 33 ? "enan" : (last == 51 ? "inan" : "an");
  } else {
    ringStem = HantzschWidmanStem(n, saturated, older, nitrogen, other, last, style, e);
  }

  std::string prefixes, locants;
  // Locants are dropped only while each item's locant equals its rank r and no lambda appears; a
  // single heteroatom at 1 therefore prints none.
  bool dropLocants = true;
  unsigned r = 1;
  std::size_t groupStart = 0;
  bool firstGroup = true;
  // Writes one run of equal elements as multiplier plus prefix stem, joined to the previous run by
  // an "a" that is elided before a stem beginning with "az", or, for a single atom, before one
  // beginning with a vowel a or o.
  auto emitGroup = [&](std::size_t end) {
    const unsigned k = static_cast<unsigned>(end - groupStart);
    if (!prefixes.empty() && !firstGroup) prefixes += "a";
    if (k > 1) prefixes += MultiplyingPrefix(k, style);
    const std::string stem = ReplacementPrefixStem(items[groupStart].element, style);
    if (EndsWith(prefixes, 'a')) {
      if (stem.rfind("az", 0) == 0)
        prefixes.pop_back();
      else if (k < 2 && !stem.empty() && (stem[0] == 'a' || stem[0] == 'o'))
        prefixes.pop_back();
    }
    prefixes += stem;
    firstGroup = false;
    groupStart = end;
  };
  for (std::size_t i = 0; i < items.size(); ++i, ++r) {
    const HeteroItem& item = items[i];
    if (i > 0) locants += ",";
    if (item.locant != PlainLocant(r)) dropLocants = false;
    locants += FormatLocant(item.locant, false);
    if (item.lambda != 0) {
      locants += LambdaText(item.lambda, style);
      dropLocants = false;
    }
    // A change of element closes the run that began at groupStart; the run still open after the
    // loop is closed on the line below.
    if (i > 0 && item.element != items[i - 1].element) emitGroup(i);
  }
  if (!items.empty()) emitGroup(items.size());

  // Style flags 13 and 4 always keep locants when there are two or more heteroatoms.
  if (items.size() >= 2 && (style.Flag(13) || style.Flag(4))) dropLocants = false;
  // A five-ring with O or S first and N second keeps its locants even when they would match the
  // ranks, for example O at 1 and N at 2.
  if (n == 5 && items.size() == 2 && (items[0].element == 8 || items[0].element == 16) &&
      items[1].element == 7)
    dropLocants = false;

  if (benzo) {
    const char c = prefixes.empty() ? '\0' : prefixes[0];
    // "benz" before a prefix that begins with a, i or o; "benzo" otherwise, including when there
    // is no prefix.
    prefixes = (c == 'a' || c == 'i' || c == 'o' ? "benz" : "benzo") + prefixes;
  }
  if (!benzo && dropLocants) {
    fragment.stem = prefixes + ringStem;
    fragment.locantFirst = 0;
  } else {
    // Components and style flag 13 put the locants in brackets, as in "[1,3]…"; otherwise they
    // form "1,3-…".
    if (component || style.Flag(13))
      fragment.stem = "[" + locants + "]" + prefixes + ringStem;
    else
      fragment.stem = locants + "-" + prefixes + ringStem;
    fragment.locantFirst = 1;
  }
  fragment.ending = e ? "e" : "";
  fragment.simpleMultiplier = 0;
  fragment.bare = 0;
}

void HydroPrefixes(NamingContext& context, NameFragment& fragment, const ROVeza::ZQMolBase& ring) {
  const StylePreset& style = *context.style;
  std::string text;

  LocantList dehydro;
  ROVeza::ZQForEachBondOfMol(ring, [&](ZQBondBase* bond) {
    if (bond->GetOrder() != 3) return;
    // Each triple bond adds both of its atoms' locants, so one triple bond between 3 and 4 gives
    // "3,4-", the multiplier for 2, and "dehydro".
    dehydro.push_back(LocantOf(context, bond->GetBeginAtom()));
    dehydro.push_back(LocantOf(context, bond->GetEndAtom()));
  });
  if (!dehydro.empty()) {
    const unsigned m = static_cast<unsigned>(dehydro.size());
    text += FormatLocantList(dehydro, false) + MultiplyingPrefix(m, style) + "dehydro";
    if (style.Flag(13)) text += "-";
  }

  LocantList hydro;
  LocantCode candidate = 0;
  unsigned count = 0;
  ROVeza::ZQForEachAtomOfMol(ring, [&](ZQAtomBase* atom) {
    const LocantCode locant = LocantOf(context, atom);
    if (locant == 0) return;
    const ZQAtomBase* part = PartAtom(context, atom);
    if (part == nullptr || !IsHydroPosition(style, *part)) return;
    // The lowest locant seen so far is held apart as the candidate, and every other locant goes to
    // hydro; for locants 1, 2 and 3 this leaves candidate 1 and hydro {2, 3}.
    if (count++ == 0) {
      candidate = locant;
    } else if (LocantCodeLess(locant, candidate)) {
      hydro.push_back(candidate);
      candidate = locant;
    } else {
      hydro.push_back(locant);
    }
  });
  bool indicated = false;
  // With an odd count the lowest position becomes indicated hydrogen: locants 1, 2, 3 give "2,3-",
  // the multiplier for 2, "hydro-" and then "1H-".
  if (count % 2 == 1) {
    indicated = true;
    --count;
  } else if (count != 0) {
    hydro.push_back(candidate);
  }
  if (count != 0) {
    if (!text.empty() && !EndsWith(text, '-')) text += "-";
    text += FormatLocantList(hydro, false) + MultiplyingPrefix(count, style) + "hydro";
    if (style.Flag(13)) text += "-";
  }
  if (indicated) {
    if (!text.empty() && !EndsWith(text, '-')) text += "-";
    text += FormatLocant(candidate, false) + "H-";
  }
  if (text.empty()) return;
  // A stem that already begins with locants needs a hyphen between the prefixes and itself.
  if (fragment.locantFirst != 0 && !EndsWith(text, '-')) text += "-";
  fragment.stem = text + fragment.stem;
  // The prefixes apply only to stem, so the alternative stem is dropped.
  fragment.alternativeStem.clear();
  fragment.locantFirst = 1;
}

void RingIonSuffix(const ROVeza::ZQMolBase& ring, NamingContext& context, NameFragment& fragment,
                   bool parentTable) {
  LocantList ium, ylium, id, uid;
  ROVeza::ZQForEachAtomOfMol(ring, [&](ZQAtomBase* atom) {
    const LocantCode locant = LocantOf(context, atom);
    if (locant == 0) return;
    const ZQAtomBase* part = PartAtom(context, atom);
    if (part == nullptr || part->GetFormalCharge() == 0) return;
    const unsigned z = part->GetAtomicNumber();
    const unsigned v = part->GetValence();
    const int q = part->GetFormalCharge();
    // Charge and bond count pick the ending: +1 with one bond over standard gives ium, +1 with one
    // under gives ylium, -1 under gives id, -1 over gives uid, and -2 adds the locant twice to id.
    if (IsOneOf(z, {5, 7, 13, 15, 31, 33, 49, 51, 81, 83})) {
      if (q == 1 && v == 4) ium.push_back(locant);
      else if (q == 1 && v == 2) ylium.push_back(locant);
      else if (q == -1 && v == 2) id.push_back(locant);
      else if (q == -1 && v == 4) uid.push_back(locant);
      else if (q == -2 && v == 1) id.insert(id.end(), 2, locant);
    } else if (IsOneOf(z, {6, 14, 32, 50, 82})) {
      if (q == 1 && v == 5) ium.push_back(locant);
      else if (q == 1 && v == 3) ylium.push_back(locant);
      else if (q == -1 && v == 3) id.push_back(locant);
      else if (q == -1 && v == 5) uid.push_back(locant);
      else if (q == -2 && v == 2) id.insert(id.end(), 2, locant);
    } else if (IsOneOf(z, {8, 16, 34, 52, 84})) {
      // A chalcogen cation with three bonds takes "ium" only for table names or when it does not
      // have exactly two connections.
      if (q == 1 && v == 3 && (parentTable || part->GetConnectivity() != 2)) ium.push_back(locant);
      else if (q == -1 && v == 3) uid.push_back(locant);
    } else if (IsOneOf(z, {9, 17, 35, 53, 85})) {
      if (q == 1 && v == 2) ium.push_back(locant);
      else if (q == -1 && v == 2) uid.push_back(locant);
    }
  });
  const StylePreset& style = *context.style;
  auto append = [&](LocantList& list, const char* suffix, const char* nextEnding) {
    if (list.empty()) return;
    const unsigned k = static_cast<unsigned>(list.size());
    // With more than one ion of a kind, the pending ending is written first: a stem with ending
    // "e" and cations at 1 and 3 becomes "…e-1,3-" plus the multiplier for 2 and "ium".
    if (k != 1) fragment.stem += fragment.ending;
    fragment.stem += "-" + FormatLocantList(list, false);
    if (k > 1) fragment.stem += MultiplyingPrefix(k, style);
    fragment.stem += suffix;
    fragment.ending = nextEnding;
    fragment.alternativeStem.clear();
  };
  // The order fixes the suffix order: cation endings clear the ending, and anion endings restore
  // "e" for what follows.
  append(ium, "ium", "");
  append(ylium, "ylium", "");
  append(id, "id", "e");
  append(uid, "uid", "e");
}

bool SkeletalReplacementPrefixes(const ROVeza::ZQMolBase& ring, NamingContext& context,
                                 std::string& text, bool lone) {
  const StylePreset& style = *context.style;
  std::vector<ReplacementItem> items;
  bool expressible = true;
  ROVeza::ZQForEachAtomOfMol(ring, [&](ZQAtomBase* atom) {
    // After the first inexpressible atom, the remaining atoms are skipped.
    if (!expressible) return;
    const ZQAtomBase* part = PartAtom(context, atom);
    if (part == nullptr) {
      expressible = false;
      return;
    }
    ReplacementItem item{};
    bool present = false;
    if (!MakeReplacementItem(*part, LocantOf(context, atom), item, present)) {
      expressible = false;
      return;
    }
    if (present) items.push_back(item);
  });
  if (!expressible) {
    ++NamingSeamUseCounts().inexpressibleRings;
    text = "BLAH";
    return false;
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const ReplacementItem& x, const ReplacementItem& y) {
                     const int sx = ReplacementSeniority(x.element);
                     const int sy = ReplacementSeniority(y.element);
                     if (sx != sy) return sx > sy;
                     if (x.kind != y.kind) return x.kind < y.kind;
                     return LocantCodeLess(x.locant, y.locant);
                   });
  // A single replacement atom in a saturated ring can be named by its prefix alone; a lambda or
  // style flag 4 brings the locant back.
  bool loneFlag = lone && items.size() == 1;
  text.clear();
  std::string groupLocants, groupPrefix;
  unsigned groupCount = 0;
  const ReplacementItem* current = nullptr;
  bool firstGroup = true;
  // Writes one group as "locants-prefix", separating groups with "-"; a multiplier's final "a" is
  // dropped before a prefix that begins with "a".
  auto emit = [&]() {
    if (!firstGroup) text += "-";
    firstGroup = false;
    std::string prefix = groupPrefix;
    if (groupCount > 1) {
      std::string multiplier = MultiplyingPrefix(groupCount, style);
      if (!prefix.empty() && prefix[0] == 'a' && EndsWith(multiplier, 'a')) multiplier.pop_back();
      prefix = multiplier + prefix;
    }
    text += groupLocants + "-" + prefix;
  };
  for (const ReplacementItem& item : items) {
    std::string itemText = FormatLocant(item.locant, false);
    if (item.lambda != 0) {
      itemText += LambdaText(item.lambda, style);
      loneFlag = false;
    }
    // Sorting made equal element and kind adjacent, so consecutive items merge into one group, for
    // example "1,3-" plus the multiplier for 2 and the prefix.
    if (current != nullptr && current->element == item.element && current->kind == item.kind) {
      groupLocants += "," + itemText;
      ++groupCount;
      continue;
    }
    if (current != nullptr) emit();
    current = &item;
    groupLocants = itemText;
    groupCount = 1;
    // Prefix is the element's stem plus the ending for its kind, "a" for a neutral atom.
    groupPrefix = ElementNameStem(item.element) + kReplacementKindEndings[item.kind];
  }
  if (current != nullptr) {
    if (!loneFlag || style.Flag(4))
      emit();
    else
      text = groupPrefix;
  }
  return true;
}

}  // namespace ZQIUPAC
