#pragma once
// PDB header data pairs and anisotropic data. Header records kept from a PDB
// file are ordered (tag, value) text pairs in tag-value data sets under the
// generic-data tag "PDBTagData", apart from SD data; one tag may occur any
// number of times. An atom may keep the six integers of its ANISOU record
// under the fixed tag 67.

#include <string>

#include "chem/model/tag_data.h"
#include "system/iterator.h"

namespace ZQSystem {
class ZQBase;
class ZQBaseData;
}  // namespace ZQSystem

namespace ROVeza {

inline constexpr int ZQAnisouTag = 67;

const char* ZQPDBTagDataName();
// The tag number of "PDBTagData", looked up once.
int ZQPDBTagDataTag();

bool ZQMolHasAnyPDBPair(const ZQSystem::ZQBase& obj);
bool ZQMolHasPDBPair(const ZQSystem::ZQBase& obj, const std::string& tag);
// The first value with the tag; empty when there is none.
std::string ZQMolPDBPairValue(const ZQSystem::ZQBase& obj, const std::string& tag);
// Replaces the first value with the tag, else adds the pair.
bool ZQMolReplacePDBPair(ZQSystem::ZQBase& obj, const std::string& tag, const std::string& value);
bool ZQMolReplacePDBPair(ZQSystem::ZQBase& obj, const ZQSDDataPair& pair);
// Appends the pair; pairs with the same tag stay.
bool ZQMolAppendPDBPair(ZQSystem::ZQBase& obj, const std::string& tag, const std::string& value);
bool ZQMolAppendPDBPair(ZQSystem::ZQBase& obj, const ZQSDDataPair& pair);
void ZQMolRemovePDBPair(ZQSystem::ZQBase& obj, const std::string& tag);
bool ZQMolCopyPDBPairs(ZQSystem::ZQBase& target, const ZQSystem::ZQBase& source);
void ZQMolClearPDBPairs(ZQSystem::ZQBase& obj);
// Owned iterators: the pairs, and the stored entries.
ZQSystem::ZQIterBase<ZQSDDataPair>* ZQMolPDBPairList(const ZQSystem::ZQBase& obj);
ZQSystem::ZQIterBase<ZQSystem::ZQBaseData>* ZQMolPDBPairs(const ZQSystem::ZQBase& obj);

// Stores the six integers under tag 67; false on a type mismatch.
bool ZQSetAtomAnisou(ZQSystem::ZQBase& obj, const int values[6]);
// Copies the six integers out; false (values untouched) without the data.
bool ZQGetAtomAnisou(const ZQSystem::ZQBase& obj, int values[6]);

}  // namespace ROVeza
