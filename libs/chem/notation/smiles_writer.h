#pragma once
// The SMILES writer: a molecule becomes SMILES text under an options word
// (see the ZQSmiles* option bits in canonical_ranking.h). In canonical mode
// (0x40) the text depends only on the molecule, never on its atom order, and
// serves as the exact-string key of the naming dictionaries.
//
// The molecule must have ring and aromaticity marks. The writer never
// changes the molecule. A text that cannot be written (more than 99 ring
// closures open at once, an attachment number above 99) is reported as a
// warning and comes back empty; an empty text is never a valid key.

#include <string>
#include <utility>

#include "chem/notation/canonical_ranking.h"
#include "system/function.h"

namespace ROVeza {

class ZQAtomBase;
class ZQBondBase;
class ZQMolBase;

// (preceding atom, atom) for every atom in the order written; the preceding
// atom is null for the first atom of each component.
using ZQSmilesOrderPair = std::pair<ZQAtomBase*, ZQAtomBase*>;

// Replaces text with the SMILES of the molecule. order, when given, must hold
// AtomIdxLimit pairs; it is cleared and then filled in writing order.
// False when the text could not be written (text then empty).
bool ZQWriteSmilesString(std::string& text, const ZQMolBase& mol, unsigned options,
                         ZQSmilesOrderPair* order = nullptr);

// Options 0x64: canonical, map numbers, "[R%d]" labels.
bool ZQWriteCanonicalSmiles(std::string& text, const ZQMolBase& mol);
// Options 0x7d: canonical with isotopes, stereo, map numbers and labels.
bool ZQWriteCanonicalIsomericSmiles(std::string& text, const ZQMolBase& mol);
// Options 0x24: input order with map numbers and labels, and the order.
bool ZQWriteMappedSmiles(std::string& text, const ZQMolBase& mol, ZQSmilesOrderPair* order);
// True when both 0x64 texts are equal and not empty.
bool ZQSameMoleculeBySmiles(const ZQMolBase& first, const ZQMolBase& second);

bool ZQMolHasAtomStereo(const ZQMolBase& mol);
bool ZQMolHasBondStereo(const ZQMolBase& mol);

// Appends an atom's label (symbol, brackets, isotope, stereo, hydrogens,
// charge, map number) for h written hydrogens and stereo mark s.
void ZQSmilesWriteAtomLabel(std::string& text, const ZQAtomBase& atom, unsigned h, int s,
                            unsigned options);
// Appends a bond's symbol; direction is 1 "\", 2 "/" or -1 for none.
void ZQSmilesWriteBondSymbol(std::string& text, const ZQBondBase& bond, int direction,
                             unsigned options);

class ZQHasAtomStereoSpecified : public ZQSystem::ZQUnaryPredicate<ZQAtomBase> {
 public:
  explicit ZQHasAtomStereoSpecified(unsigned kind) : m_kind(kind) {}
  bool operator()(const ZQAtomBase& atom) const override;
  ZQHasAtomStereoSpecified* CreateCopy() const override { return new ZQHasAtomStereoSpecified(*this); }

 private:
  unsigned m_kind;
};

class ZQHasBondStereoSpecified : public ZQSystem::ZQUnaryPredicate<ZQBondBase> {
 public:
  explicit ZQHasBondStereoSpecified(unsigned kind) : m_kind(kind) {}
  bool operator()(const ZQBondBase& bond) const override;
  ZQHasBondStereoSpecified* CreateCopy() const override { return new ZQHasBondStereoSpecified(*this); }

 private:
  unsigned m_kind;
};

class ZQHasOrder : public ZQSystem::ZQUnaryPredicate<ZQBondBase> {
 public:
  explicit ZQHasOrder(unsigned order) : m_order(order) {}
  bool operator()(const ZQBondBase& bond) const override;
  ZQHasOrder* CreateCopy() const override { return new ZQHasOrder(*this); }

 private:
  unsigned m_order;
};

}  // namespace ROVeza
