#pragma once
// Whole-molecule copies through the molecule interfaces: the molecule-level
// data, subsets (a chosen part of a molecule, with implicit hydrogens or
// numbered attachment atoms in place of cut bonds) and appends, with maps
// from the source's atoms and bonds to their images.
//
// Maps are arrays indexed by source index: an atom map has the source's
// AtomIdxLimit entries, a bond map its BondIdxLimit entries; a null map
// makes the function use a temporary one. The destination comes first and
// is never created here.

#include <vector>

#include "chem/model/expression_seam.h"
#include "chem/model/mc_mol.h"
#include "chem/model/mol_base.h"
#include "chem/model/query_mol.h"
#include "system/function.h"
#include "system/iterator.h"

namespace ROVeza {

class ZQQMol;

// The destination's generic data becomes a copy of the source's; then its
// title, reaction mark and dimension are the source's.
void ZQCopyMolData(ZQMolBase& dest, const ZQMolBase& source);

// Copies the atoms of the atom iterator and the bonds of the bond iterator
// whose ends are both copied into the emptied destination; cut bonds give
// implicit hydrogens (adjustHCount) or attachment atoms of atomic number 0
// numbered from 1 (attachAtoms); tetrahedral and double-bond stereo are
// re-expressed for the copied neighbours. Takes over both iterators. The
// reverse map (destination index to source index) has the source's
// AtomIdxLimit entries. The destination must not be the source.
bool ZQSubsetMolCore(ZQMolBase& dest, const ZQMolBase& source,
                     ZQSystem::ZQIterBase<ZQAtomBase>* atoms,
                     ZQSystem::ZQIterBase<ZQBondBase>* bonds, bool adjustHCount, bool attachAtoms,
                     ZQAtomBase** atomMap, ZQBondBase** bondMap, unsigned* reverseMap);

// The subset ZQSubsetMolCore makes of the listed atoms and bonds (the bonds
// with both ends among the atoms), in the order listed, where cutBonds lists
// every bond with just one end among the atoms, in the source's own order:
// then the image is the one a subset selecting those atoms makes. Costs grow
// with the subset and its cut bonds, not with the source.
bool ZQSubsetMolOfLists(ZQMolBase& dest, const ZQMolBase& source,
                        const std::vector<ZQAtomBase*>& atoms,
                        const std::vector<ZQBondBase*>& bonds,
                        const std::vector<ZQBondBase*>& cutBonds, bool adjustHCount = false,
                        bool attachAtoms = false);

// The atoms the predicate accepts and the bonds between them.
bool ZQSubsetMol(ZQMolBase& dest, const ZQMolBase& source,
                 const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& atomPred, bool adjustHCount = false,
                 bool attachAtoms = false, ZQAtomBase** atomMap = nullptr,
                 ZQBondBase** bondMap = nullptr);
// The atoms the atom predicate accepts and, among the bonds the bond
// predicate accepts, those with both ends copied.
bool ZQSubsetMol(ZQMolBase& dest, const ZQMolBase& source,
                 const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& atomPred,
                 const ZQSystem::ZQUnaryPredicate<ZQBondBase>& bondPred, bool adjustHCount = false,
                 bool attachAtoms = false, ZQAtomBase** atomMap = nullptr,
                 ZQBondBase** bondMap = nullptr);
// The target atoms and bonds of a match, from the molecule that owns them;
// false, the destination untouched, for a match without a usable first atom.
bool ZQSubsetMol(ZQMolBase& dest, const ZQMatchBase& match, bool adjustHCount = false,
                 bool attachAtoms = false, ZQAtomBase** atomMap = nullptr,
                 ZQBondBase** bondMap = nullptr);

// The same for multi-conformer molecules: every conformer of the source
// gets its image, in order, and the image of the active one is active.
bool ZQSubsetMol(ZQMCMolBase& dest, const ZQMCMolBase& source,
                 const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& atomPred, bool adjustHCount = false,
                 bool attachAtoms = false, ZQAtomBase** atomMap = nullptr,
                 ZQBondBase** bondMap = nullptr);
bool ZQSubsetMol(ZQMCMolBase& dest, const ZQMCMolBase& source,
                 const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& atomPred,
                 const ZQSystem::ZQUnaryPredicate<ZQBondBase>& bondPred, bool adjustHCount = false,
                 bool attachAtoms = false, ZQAtomBase** atomMap = nullptr,
                 ZQBondBase** bondMap = nullptr);
bool ZQSubsetMol(ZQMCMolBase& dest, const ZQMCMolBase& source, const ZQMatchBase& match,
                 bool adjustHCount = false, bool attachAtoms = false,
                 ZQAtomBase** atomMap = nullptr, ZQBondBase** bondMap = nullptr);

// The same for query molecules: the copied atoms and bonds get clones of
// their sources' expressions (attachment atoms and their bonds none).
bool ZQSubsetMol(ZQQMolBase& dest, const ZQQMolBase& source,
                 const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& atomPred, bool adjustHCount = false,
                 bool attachAtoms = false, ZQAtomBase** atomMap = nullptr,
                 ZQBondBase** bondMap = nullptr);
bool ZQSubsetMol(ZQQMolBase& dest, const ZQQMolBase& source,
                 const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& atomPred,
                 const ZQSystem::ZQUnaryPredicate<ZQBondBase>& bondPred, bool adjustHCount = false,
                 bool attachAtoms = false, ZQAtomBase** atomMap = nullptr,
                 ZQBondBase** bondMap = nullptr);

// Adds the source's atoms, bonds and generic data after the destination's;
// energies add up, the flags word keeps the bits both molecules have; with
// a separator the title becomes title, separator, source title.
bool ZQAppendMolCore(ZQMolBase& dest, const ZQMolBase& source, const char* separator,
                     ZQAtomBase** atomMap, ZQBondBase** bondMap);
// ZQAppendMolCore with the separator "_".
bool ZQAppendMol(ZQMolBase& dest, const ZQMolBase& source, ZQAtomBase** atomMap = nullptr,
                 ZQBondBase** bondMap = nullptr);
ZQMolBase& operator+=(ZQMolBase& dest, const ZQMolBase& source);
// The append of query molecules, expressions included.
void ZQAppendQMol(ZQQMolBase& dest, const ZQQMolBase& source);
ZQQMol& operator+=(ZQQMol& dest, const ZQQMol& source);
ZQQMol& operator+=(ZQQMol& dest, const ZQQMolBase& source);

}  // namespace ROVeza
