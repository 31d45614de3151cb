#pragma once
// The per-atom residue record (PDB atom-site data) carried as generic data
// under tag 35, its read access with a shared default, and atom predicates
// on its chain, residue number and fragment number.

#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/value_traits.h"
#include "system/base.h"
#include "system/function.h"

namespace ROVeza {

// A plain value record; every field defaults to the value of an atom that
// has no residue data.
struct ZQResidue {
  std::string name = "UNL";
  float occupancy = 1.0f;
  float temperatureFactor = 0.0f;
  int residueNumber = 1;
  int serialNumber = 0;
  int modelNumber = 0;
  int fragmentNumber = 0;
  int reserved = 0;
  char alternateLocation = ' ';
  char chain = ' ';
  char insertionCode = ' ';
  bool hetAtom = false;
};

}  // namespace ROVeza

// A residue record is stored on and read from an atom by tag like the
// built-in value types.
template <>
struct ZQSystem::ZQGenericValueTraits<ROVeza::ZQResidue> : ROVeza::ZQByTagValueTraits {};

namespace ROVeza {

class ZQMolBase;

// The record stored on the object under tag 35, or a shared default record
// when there is none. Never null; read-only; valid until the object's data
// changes.
const ZQResidue& ZQResidueOfAtom(const ZQSystem::ZQBase& atom);
// Stores a copy under tag 35, replacing an existing record; false (with the
// type-mismatch warning, nothing stored) when the tag holds another type.
bool ZQStoreAtomResidue(ZQSystem::ZQBase& atom, const ZQResidue& residue);
// Removes the record; true when there was one.
bool ZQDeleteAtomResidue(ZQSystem::ZQBase& atom);
// Whether at least one atom of the molecule carries a record.
bool ZQHasResidueData(const ZQMolBase& mol);
// Removes the records of all atoms.
void ZQClearResidueData(ZQMolBase& mol);
// Same model number and chain.
bool ZQSameChain(const ZQResidue& first, const ZQResidue& second);

// Atoms whose residue chain identifier equals the given character.
class ZQHasChainID : public ZQSystem::ZQUnaryPredicate<ZQAtomBase> {
 public:
  explicit ZQHasChainID(char chain) : m_chain(chain) {}
  bool operator()(const ZQAtomBase& atom) const override {
    return ZQResidueOfAtom(atom).chain == m_chain;
  }
  ZQSystem::ZQUnaryPredicate<ZQAtomBase>* CreateCopy() const override {
    return new ZQHasChainID(*this);
  }

 private:
  char m_chain;
};

// Atoms whose residue number equals the given number.
class ZQHasResidueNumber : public ZQSystem::ZQUnaryPredicate<ZQAtomBase> {
 public:
  explicit ZQHasResidueNumber(int number) : m_number(number) {}
  bool operator()(const ZQAtomBase& atom) const override {
    return ZQResidueOfAtom(atom).residueNumber == m_number;
  }
  ZQSystem::ZQUnaryPredicate<ZQAtomBase>* CreateCopy() const override {
    return new ZQHasResidueNumber(*this);
  }

 private:
  int m_number;
};

// Atoms whose fragment number (the TER-separated part they were read in)
// equals the given number.
class ZQHasFragmentNumber : public ZQSystem::ZQUnaryPredicate<ZQAtomBase> {
 public:
  explicit ZQHasFragmentNumber(int number) : m_number(number) {}
  bool operator()(const ZQAtomBase& atom) const override {
    return ZQResidueOfAtom(atom).fragmentNumber == m_number;
  }
  ZQSystem::ZQUnaryPredicate<ZQAtomBase>* CreateCopy() const override {
    return new ZQHasFragmentNumber(*this);
  }

 private:
  int m_number;
};

}  // namespace ROVeza
