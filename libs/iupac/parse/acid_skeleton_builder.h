#pragma once
// The tools with which the retained acid and diacid stems lay down their
// skeletons: the chain, ring and named-ring builders, and new atoms made
// with their final hydrogen counts on the builders' atoms.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/parse_fragment.h"
#include "iupac/parse/token_codes.h"

namespace ZQIUPAC {

class AcidSkeletonBuilder {
 public:
  explicit AcidSkeletonBuilder(ROVeza::ZQMolBase& mol) : mol_(mol) {}

 protected:
  using ZQAtomBase = ROVeza::ZQAtomBase;

  static LocantCode NLocant(unsigned number) { return MakeLocant(kLocantKindN, number); }

  // A new atom with its final hydrogens, bonded from `from`. A skeleton
  // atom of a builder gives up the hydrogens of the bond; atoms made here
  // already have their final counts.
  ZQAtomBase* On(ZQAtomBase* from, unsigned element, unsigned hydrogens, unsigned order = 1) {
    ZQAtomBase* atom = mol_.NewAtom(element);
    atom->SetImplicitHCount(hydrogens);
    if (std::find(made_.begin(), made_.end(), from) == made_.end()) {
      const unsigned h = from->GetImplicitHCount();
      from->SetImplicitHCount(h > order ? h - order : 0);
    }
    made_.push_back(atom);
    mol_.NewBond(atom, from, order);
    return atom;
  }
  ZQAtomBase* Methyl(ZQAtomBase* from) { return On(from, 6, 3); }
  ZQAtomBase* Hydroxy(ZQAtomBase* from) { return On(from, 8, 1); }
  ZQAtomBase* Oxo(ZQAtomBase* from) { return On(from, 8, 0, 2); }
  // The acid carbon as a new CH3 on the atom.
  ZQAtomBase* AcidOn(ZQAtomBase* from) {
    acid_ = On(from, 6, 3);
    return acid_;
  }
  // O-CH3 on the atom; gives the oxygen, the carbon through `carbon`.
  ZQAtomBase* Methoxy(ZQAtomBase* from, ZQAtomBase** carbon = nullptr) {
    ZQAtomBase* oxygen = On(from, 8, 0);
    ZQAtomBase* c = Methyl(oxygen);
    if (carbon != nullptr) *carbon = c;
    return oxygen;
  }
  // The atom that the builder put at position k.
  ZQAtomBase* R(unsigned k) const { return skeleton_[k - 1]; }
  void Slot(unsigned k, ZQAtomBase* atom) { f().atoms[k - 1] = atom; }
  ParseFragment& f() { return *fragment_; }
  void MakeElement(unsigned k, unsigned element, unsigned hydrogens) {
    R(k)->SetAtomicNumber(element);
    R(k)->SetImplicitHCount(hydrogens);
  }
  // Ring position 1 made nitrogen, with the N1 entry and as the fragment's
  // nitrogen atom when asked.
  void RingNitrogen(unsigned hydrogens, bool entry, bool special) {
    MakeElement(1, 7, hydrogens);
    if (entry) f().SetLocant(NLocant(1), R(1));
    if (special) f().nitrogenAtom = R(1);
  }
  void Take(std::unique_ptr<ParseFragment> fragment) {
    fragment_ = std::move(fragment);
    skeleton_ = fragment_->atoms;
  }
  // The chain builder with the Greek locants on positions 2 to 6 (from 1 with
  // `greek_from_first`); C1 is the acid carbon.
  void Chain(unsigned n, bool greek_from_first = false) {
    Take(BuildCarbonChain(mol_, n, !greek_from_first));
    acid_ = R(1);
  }
  // A chain made atom by atom: each atom with its plain locant, C(k) bonded
  // to C(k-1) with the order orders[k-2]; C1 is the acid carbon.
  void AtomByAtom(const std::vector<unsigned>& hydrogens, const std::vector<unsigned>& orders) {
    const auto n = static_cast<unsigned>(hydrogens.size());
    auto fragment = std::make_unique<ParseFragment>(n);
    for (unsigned k = 1; k <= n; ++k) {
      ZQAtomBase* atom = mol_.NewAtom(6);
      atom->SetIntType(static_cast<int>(PlainLocant(k)));
      atom->SetImplicitHCount(hydrogens[k - 1]);
      fragment->atoms[k - 1] = atom;
      made_.push_back(atom);
      if (k > 1) mol_.NewBond(atom, fragment->atoms[k - 2], orders[k - 2]);
    }
    Take(std::move(fragment));
    acid_ = R(1);
  }
  // A new fragment of n slots filled with new atoms (plain locants); slot 1
  // is the acid carbon.
  ZQAtomBase* NewSlotAtom(unsigned k, unsigned element, unsigned hydrogens) {
    ZQAtomBase* atom = mol_.NewAtom(element);
    atom->SetIntType(static_cast<int>(PlainLocant(k)));
    atom->SetImplicitHCount(hydrogens);
    made_.push_back(atom);
    f().atoms[k - 1] = atom;
    skeleton_[k - 1] = atom;
    return atom;
  }
  void Slots(unsigned n) {
    fragment_ = std::make_unique<ParseFragment>(n);
    skeleton_.assign(n, nullptr);
  }
  void Benzene() { Take(BuildBenzeneRing(mol_, 0)); }
  void Cycloalkane(unsigned n) { Take(BuildCycloalkane(mol_, n)); }
  bool NamedRing(TokenCode word) {
    std::unique_ptr<ParseFragment> ring = BuildNamedRingSystem(mol_, word, 0);
    if (!ring) return false;
    Take(std::move(ring));
    return true;
  }
  // Benzene with the acid carbon on ring atom k.
  void BenzeneAcid(unsigned k = 1) {
    Benzene();
    AcidOn(R(k));
  }
  // The pyridine-type rings of the benzene builder: position 1 made nitrogen.
  void AzaBenzene(unsigned acid_at, bool entry, bool special) {
    Benzene();
    RingNitrogen(0, entry, special);
    AcidOn(R(acid_at));
  }

  ROVeza::ZQMolBase& mol_;
  std::unique_ptr<ParseFragment> fragment_;
  std::vector<ZQAtomBase*> skeleton_;
  ZQAtomBase* acid_ = nullptr;
  // The atoms made here, which already have their final hydrogen counts.
  std::vector<ZQAtomBase*> made_;
};

}  // namespace ZQIUPAC
