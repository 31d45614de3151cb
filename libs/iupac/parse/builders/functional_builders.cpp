/*
 * Builds functional-class groups and suffix groups. BuildFunctionalFragment makes the central
 * group first, then the atom of each prefix word, and joins each to one group end; a builder
 * installed in g_replacement takes over the whole call instead. AttachSuffixGroup makes a suffix
 * group, bonds its attach atom to the parent and returns the atom where parsing continues. It also
 * enters locants and nitrogen atoms into the fragment when one is given. Tokens without a case of
 * their own fall back to BuildParentFragment.
 */
#include "iupac/parse/builders/functional_builders.h"

#include <atomic>
#include <memory>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/scratch_atoms.h"
#include "iupac/parse/builders/substituent_prefixes.h"

namespace ZQIUPAC {

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;

// Null means the built-in path; SetFunctionalFragmentBuilder swaps the value with exchange, and
// each call reads it with load.
std::atomic<FunctionalFragmentBuilder> g_replacement{nullptr};

constexpr unsigned kC = 6, kN = 7, kO = 8, kS = 16, kSe = 34, kTe = 52;

// Map keys under which the attachment policies 7 and 8 find their atoms.
constexpr LocantCode kAttachKey7 = 7;
constexpr LocantCode kAttachKey8 = 8;

// The two ends of a functional-class group; both null when the group builds
// nothing.
struct Ends {
  ZQAtomBase* first = nullptr;
  ZQAtomBase* second = nullptr;
};

// C=X with the carbon keeping two hydrogens for its two prefix bonds.
Ends CarbonDoubleBonded(ZQMolBase& mol, unsigned x, unsigned x_hydrogens) {
  // Both ends are the same carbon, so each prefix join takes one of its two hydrogens:
  // thiocarbonyl with two chlorines ends as CCl2=S.
  ZQAtomBase* c = NewFinalAtom(mol, kC, 2);
  NewFinalAtomOn(mol, c, x, x_hydrogens, 0, 2);
  return {c, c};
}

// H2N-N= or HO-N= then =C (the carbon created last).
Ends CarbonOnNitrogen(ZQMolBase& mol, unsigned head, unsigned head_hydrogens) {
  ZQAtomBase* a = NewFinalAtom(mol, head, head_hydrogens);
  ZQAtomBase* n = NewFinalAtomOn(mol, a, kN);
  ZQAtomBase* c = NewFinalAtom(mol, kC, 2);
  // The C=N bond is made through NewBond, so the carbon's two hydrogens stay for the prefixes.
  mol.NewBond(c, n, 2);
  return {c, c};
}

Ends BuildGroup(ZQMolBase& mol, TokenCode group) {
  switch (group) {
    case Tok::CARBONIMIDIC:
    case Tok::CARBONIMIDOYL:
    case Tok::CARBONOIMIDIC:
    case Tok::CARBONOIMIDOYL: return CarbonDoubleBonded(mol, kN, 1);
    case Tok::CARBONOHYDRAZONOYL: return CarbonOnNitrogen(mol, kN, 2);
    case Tok::CARBONOHYDROXIMOYL: return CarbonOnNitrogen(mol, kO, 1);
    case Tok::CARBONOSELENOYL:
    case Tok::SELENOCARBONYL: return CarbonDoubleBonded(mol, kSe, 0);
    case Tok::CARBONOTELLUROYL:
    case Tok::TELLUROCARBONYL: return CarbonDoubleBonded(mol, kTe, 0);
    case Tok::CARBONOTHIOYL:
    case Tok::THIOCARBONYL: return CarbonDoubleBonded(mol, kS, 0);
    case Tok::OXALYL: {
      // Each oxalyl carbon has one hydrogen for its own prefix, so the first prefix goes on a and
      // the second on b.
      ZQAtomBase* a = NewFinalAtom(mol, kC, 1);
      ZQAtomBase* b = NewFinalAtomOn(mol, a, kC, 1);
      NewFinalAtomOn(mol, a, kO, 0, 0, 2);
      NewFinalAtomOn(mol, b, kO, 0, 0, 2);
      return {a, b};
    }
    default: {
      std::unique_ptr<ParseFragment> fragment = BuildParentFragment(mol, group);
      // Slot 0 of the parent fragment is the only end; the fragment object is dropped, and a null
      // end makes the caller stop.
      ZQAtomBase* end = fragment != nullptr && fragment->SlotCount() != 0 ? fragment->atoms[0] : nullptr;
      return {end, end};
    }
  }
}

// Joins the prefix atom to the group end unless either is missing, they are
// one atom, or they are bonded already.
void JoinPrefix(ZQMolBase& mol, ZQAtomBase* end, ZQAtomBase* prefix) {
  // Same guards and adjustments as BondAtoms; a skipped join leaves both atoms unchanged.
  if (end == nullptr || prefix == nullptr || end == prefix || end->HasNeighbour(prefix)) return;
  AdjustForNewBond(*end, 1);
  AdjustForNewBond(*prefix, 1);
  mol.NewBond(end, prefix, 1);
}

// A suffix group: the atom bonded to the parent and the atom returned.
struct Suffix {
  ZQAtomBase* attach = nullptr;
  ZQAtomBase* returned = nullptr;
};

// The one-carbon and sulfur groups: a central atom with two hydrogens (one
// for the parent bond, one kept for the next), double-bonded to the atoms
// given.
ZQAtomBase* Central(ZQMolBase& mol, unsigned element) { return NewFinalAtom(mol, element, 2); }

Suffix BuildSuffix(ZQMolBase& mol, TokenCode group, ParseFragment* record) {
  // record may be null, and enter then skips the entry.
  const auto enter = [record](LocantCode code, ZQAtomBase* atom) {
    if (record != nullptr) record->SetLocant(code, atom);
  };
  switch (group) {
    case Tok::ACI_NITRO: {
      // The HO oxygen bonds to the parent; the nitrogen, keeping its two hydrogens and its =O, is
      // where parsing continues.
      ZQAtomBase* a = NewFinalAtom(mol, kO, 1);
      ZQAtomBase* b = NewFinalAtom(mol, kN, 2);
      mol.NewBond(b, a, 1);
      mol.NewBond(b, NewFinalAtom(mol, kO), 2);
      return {a, b};
    }
    case Tok::AZO: {
      // The first NH bonds to the parent; the second is returned and mapped under key 8.
      ZQAtomBase* a = NewFinalAtom(mol, kN, 1);
      ZQAtomBase* b = NewFinalAtom(mol, kN, 1);
      mol.NewBond(b, a, 2);
      enter(kAttachKey8, b);
      return {a, b};
    }
    case Tok::CARBOHYDRAZONOYL:
    case Tok::CARBONOHYDRAZONOYL:
    case Tok::CARBOHYDROXIMOYL:
    case Tok::CARBONOHYDROXIMOYL: {
      const bool oxime = group == Tok::CARBOHYDROXIMOYL || group == Tok::CARBONOHYDROXIMOYL;
      // The head is HO for the oximes and H2N for the hydrazones. The carbon both attaches and
      // continues, and the oxime oxygen is mapped as O.
      ZQAtomBase* a = NewFinalAtom(mol, oxime ? kO : kN, oxime ? 1 : 2);
      ZQAtomBase* n = NewFinalAtomOn(mol, a, kN);
      ZQAtomBase* c = Central(mol, kC);
      mol.NewBond(c, n, 2);
      if (oxime) enter(MakeLocant(kLocantKindO, 0), a);
      return {c, c};
    }
    case Tok::CARBONIMIDOYL:
    case Tok::CARBONOIMIDOYL:
    case Tok::CARBOXIMIDOYL:
    case Tok::SULFINIMIDOYL:
    case Tok::SULFONIMIDOYL:
    case Tok::SULFONODIIMIDOYL: {
      // The central atom is sulfur for the three sulfur forms. Its =NH is nitrogenAtom, the second
      // =NH of sulfonodiimidoyl is nitrogenAtom2, and only sulfur gets an S locant.
      const bool sulfur = group == Tok::SULFINIMIDOYL || group == Tok::SULFONIMIDOYL || group == Tok::SULFONODIIMIDOYL;
      ZQAtomBase* a = Central(mol, sulfur ? kS : kC);
      ZQAtomBase* n = NewFinalAtomOn(mol, a, kN, 1, 0, 2);
      ZQAtomBase* n2 = nullptr;
      if (group == Tok::SULFONIMIDOYL) NewFinalAtomOn(mol, a, kO, 0, 0, 2);
      if (group == Tok::SULFONODIIMIDOYL) n2 = NewFinalAtomOn(mol, a, kN, 1, 0, 2);
      if (record != nullptr) {
        if (sulfur) record->SetLocant(MakeLocant(kLocantKindS, 0), a);
        record->nitrogenAtom = n;
        if (n2 != nullptr) record->nitrogenAtom2 = n2;
      }
      return {a, a};
    }
    case Tok::CARBONOSELENOYL:
    case Tok::CARBOSELENOYL:
    case Tok::SELENOCARBONYL:
    case Tok::CARBONOTELLUROYL:
    case Tok::CARBOTELLUROYL:
    case Tok::TELLUROCARBONYL:
    case Tok::CARBONOTHIOYL:
    case Tok::CARBOTHIOYL:
    case Tok::THIOCARBONYL: {
      // Selenium or tellurium as the token says, otherwise sulfur, double-bonded to a carbon that
      // both attaches and continues.
      const unsigned x = group == Tok::CARBONOSELENOYL || group == Tok::CARBOSELENOYL || group == Tok::SELENOCARBONYL
                             ? kSe
                         : group == Tok::CARBONOTELLUROYL || group == Tok::CARBOTELLUROYL || group == Tok::TELLUROCARBONYL
                             ? kTe
                             : kS;
      ZQAtomBase* c = Central(mol, kC);
      NewFinalAtomOn(mol, c, x, 0, 0, 2);
      return {c, c};
    }
    case Tok::OXALYL: {
      // The first carbon attaches and the second continues, each with one hydrogen.
      ZQAtomBase* a = NewFinalAtom(mol, kC, 1);
      NewFinalAtomOn(mol, a, kO, 0, 0, 2);
      ZQAtomBase* c = NewFinalAtomOn(mol, a, kC, 1);
      mol.NewBond(NewFinalAtom(mol, kO), c, 2);
      return {a, c};
    }
    case Tok::OXIMINO: {
      // The oxygen attaches and the nitrogen continues.
      ZQAtomBase* n = NewFinalAtom(mol, kN, 2);
      ZQAtomBase* o = NewFinalAtomOn(mol, n, kO, 1);
      return {o, n};
    }
    case Tok::PEROXY: {
      ZQAtomBase* a = NewFinalAtom(mol, kO, 1);
      ZQAtomBase* b = NewFinalAtomOn(mol, a, kO, 1);
      return {a, b};
    }
    case Tok::SALICYL: {
      std::unique_ptr<ParseFragment> ring = BuildBenzeneRing(mol, 0);
      ZQAtomBase* o = mol.NewAtom(kO);
      // The hydroxy goes on ring slot 1 and the formyl carbon on slot 0, each given its hydrogen
      // after BondAtoms; the oxygen attaches and the carbon continues.
      BondAtoms(mol, o, ring->atoms[1], 1);
      o->SetImplicitHCount(1);
      ZQAtomBase* c = mol.NewAtom(kC);
      BondAtoms(mol, c, ring->atoms[0], 1);
      c->SetImplicitHCount(1);
      mol.NewBond(NewFinalAtom(mol, kO), c, 2);
      return {o, c};
    }
    case Tok::SULFINOTHIOYL:
    case Tok::SULFONODITHIOYL:
    case Tok::SULFONOTHIOYL: {
      // Sulfur with one =S, plus =O for sulfonothioyl or a second =S for sulfonodithioyl.
      ZQAtomBase* s = Central(mol, kS);
      if (group == Tok::SULFONOTHIOYL) NewFinalAtomOn(mol, s, kO, 0, 0, 2);
      NewFinalAtomOn(mol, s, kS, 0, 0, 2);
      if (group == Tok::SULFONODITHIOYL) NewFinalAtomOn(mol, s, kS, 0, 0, 2);
      return {s, s};
    }
    default: {
      std::unique_ptr<ParseFragment> built = BuildParentFragment(mol, group);
      // An empty or failed parent gives empty ends, so nothing is attached; only key 7 is copied
      // into the record.
      if (built == nullptr || built->SlotCount() == 0 || built->atoms[0] == nullptr) return {};
      if (record != nullptr && built->HasLocant(kAttachKey7)) record->SetLocant(kAttachKey7, built->FindAtom(kAttachKey7));
      return {built->atoms[0], built->atoms[0]};
    }
  }
}

}  // namespace

void BuildFunctionalFragment(ZQMolBase& mol, TokenCode group, TokenCode first, TokenCode second) {
  if (FunctionalFragmentBuilder replacement = g_replacement.load()) {
    replacement(mol, group, first, second);
    return;
  }
  // The group first: without one no prefix atom is made.
  const Ends ends = BuildGroup(mol, group);
  // ends.second is null exactly when ends.first is.
  if (ends.first == nullptr) return;
  JoinPrefix(mol, ends.first, BuildSubstituentPrefix(mol, first));
  JoinPrefix(mol, ends.second, BuildSubstituentPrefix(mol, second));
}

ZQAtomBase* AttachSuffixGroup(ZQMolBase& mol, TokenCode group, ZQAtomBase* parent, ParseFragment* fragment) {
  const Suffix suffix = BuildSuffix(mol, group, fragment);
  // A group that builds nothing bonds nothing and gives null; with no parent, the group is still
  // built and its atom returned.
  if (suffix.attach == nullptr) return nullptr;
  if (parent != nullptr) BondAtoms(mol, parent, suffix.attach, 1);
  return suffix.returned;
}

FunctionalFragmentBuilder SetFunctionalFragmentBuilder(FunctionalFragmentBuilder builder) {
  return g_replacement.exchange(builder);
}

}  // namespace ZQIUPAC
