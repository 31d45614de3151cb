#pragma once
// The records of a plain molecule inside its "ZQMolBase" group: the
// connection table, atom and bond generic data, per-atom and per-bond
// arrays, title, energy, dimension, residues and SD and PDB pairs. Each
// record has a reader and a writer function object for ZQMolBase; none of
// them holds state. Records name atoms and bonds by position in the
// molecule's order (atoms and bonds not deleted); a molecule read back gets
// its atoms from the connection table with indices equal to positions.

#include <cstdint>
#include <string>
#include <vector>

#include "chem/binary/binary_io_handler.h"
#include "chem/binary/record.h"
#include "system/type_id.h"

namespace ROVeza {

class ZQMolBase;
class ZQAtomBase;

// Option bits of ZQMolCTAtomToken, as the SMILES writer's.
inline constexpr unsigned ZQCTTokenIsotopes = 0x1;
inline constexpr unsigned ZQCTTokenRGroups = 0x4;
inline constexpr unsigned ZQCTTokenMaps = 0x20;
inline constexpr unsigned ZQCTTokenNoLowerCase = 0x80;
// What the connection-table writer passes.
inline constexpr unsigned ZQCTTokenOptions = 0x65;

// Appends one atom token (plain, bracket or R-group form) for the atom;
// stereo is 0, 2 ("@@") or 3 ("@").
void ZQMolCTAtomToken(const ZQAtomBase& atom, std::string& out, unsigned stereo, unsigned options);

// Makes the atoms of a NUL-terminated atom text in the molecule. By atom
// index: bracket[i] is 1 for a bracket atom (its hydrogens are explicit),
// stereo[i] the stereo value of its token. The vectors are grown to the
// molecule's index limit. False when a bracket atom does not parse or an
// atom cannot be made; the atoms made before stay.
bool ZQMolCTParseAtoms(const char* text, ZQMolBase& mol, std::vector<unsigned char>& bracket,
                       std::vector<unsigned char>& stereo);
// One bracket atom, the cursor just past "["; moves the cursor past "]".
bool ZQMolCTParseBracketAtom(const char*& cursor, ZQMolBase& mol, std::vector<unsigned char>& bracket,
                             std::vector<unsigned char>& stereo);
// Gives every atom without a bracket mark the implicit hydrogens of its
// default valence; orderSums by atom index.
void ZQMolCTSetDefaultHCounts(ZQMolBase& mol, const std::vector<unsigned>& orderSums,
                              const std::vector<unsigned char>& bracket);
// Tetrahedral stereo (by atom index) relative to the neighbours by index.
void ZQMolCTSetAtomStereo(ZQMolBase& mol, const std::vector<unsigned char>& stereo);
// Cis/trans stereo (by bond index) relative to the lowest-index neighbours.
void ZQMolCTSetBondStereo(ZQMolBase& mol, const std::vector<unsigned char>& stereo);

// SD and PDB pairs of a molecule or conformer: the payload (key, value
// length, value per pair), led by the record tag and size unless the tag
// is empty; nothing when no pair has a writable key. True.
bool ZQBWriteSDDataPayload(const ZQSystem::ZQBase& obj, ZQPlatform::zqostream& out, const std::string& recordTag);
bool ZQBWritePDBDataPayload(const ZQSystem::ZQBase& obj, ZQPlatform::zqostream& out, const std::string& recordTag);
// Adds every pair of the stream (exactly one payload) to the object; 0, 4
// for a value cut short, 6 for a key that cannot be read.
ZQBReturn ZQBReadSDDataPayload(ZQPlatform::zqistream& in, ZQSystem::ZQBase& obj);
ZQBReturn ZQBReadPDBDataPayload(ZQPlatform::zqistream& in, ZQSystem::ZQBase& obj);

}  // namespace ROVeza

namespace ZQSystem {

// The shared frame of the molecule records: tag and ZQMolBase's type id.
template <class Self>
class ZQMolRecordReadFxn : public ZQReadFxn<ROVeza::ZQMolBase> {
 public:
  int TypeId() const override { return ZQTypeIdOf<ROVeza::ZQMolBase>(); }
  ZQReadFxnBase* CreateCopy() const override { return new Self; }
};

template <class Self>
class ZQMolRecordWriteFxn : public ZQWriteFxn<ROVeza::ZQMolBase> {
 public:
  int TypeId() const override { return ZQTypeIdOf<ROVeza::ZQMolBase>(); }
  ZQWriteFxnBase* CreateCopy() const override { return new Self; }
};

#define VK_MOL_RECORD_PAIR(Name, TagText)                                                                      \
  class Name##ReadFxn final : public ZQMolRecordReadFxn<Name##ReadFxn> {                                       \
   public:                                                                                                      \
    const char* Tag() const override { return TagText; }                                                       \
    ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, ROVeza::ZQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh, \
                           ROVeza::ZQBinaryIOHandler& handler) const override;                                 \
  };                                                                                                            \
  class Name##WriteFxn final : public ZQMolRecordWriteFxn<Name##WriteFxn> {                                    \
   public:                                                                                                      \
    const char* Tag() const override { return TagText; }                                                       \
    bool Write(ZQPlatform::zqostream& out, const ROVeza::ZQMolBase& mol,                                        \
               ROVeza::ZQBinaryIOHandler& handler) const override;                                             \
  };

VK_MOL_RECORD_PAIR(ZQMolCT, "ZQMolCT")
VK_MOL_RECORD_PAIR(ZQMolAtomNames, "ZQMolAtomNames")
VK_MOL_RECORD_PAIR(ZQMolAtomTypes, "ZQMolAtomTypes")
VK_MOL_RECORD_PAIR(ZQMolAtomIntType, "ZQMolAtomIntType")
VK_MOL_RECORD_PAIR(ZQMolBondIntType, "ZQMolBondIntType")
VK_MOL_RECORD_PAIR(ZQMolPartialCharge, "ZQMolPartialCharge")
VK_MOL_RECORD_PAIR(ZQMolRadii, "ZQMolRadii")
VK_MOL_RECORD_PAIR(ZQMolAtomPOD, "ZQAtomPOD")
VK_MOL_RECORD_PAIR(ZQMolBondPOD, "ZQBondPOD")
VK_MOL_RECORD_PAIR(ZQMolFloatCoord, "ZQMolFloatCoord")
VK_MOL_RECORD_PAIR(ZQMolTitle, "ZQMolTitle")
VK_MOL_RECORD_PAIR(ZQMolEnergy, "ZQMolEnergy")
VK_MOL_RECORD_PAIR(ZQMolDimension, "ZQMolDimension")
VK_MOL_RECORD_PAIR(ZQMolResidue, "ZQMolResidue")
VK_MOL_RECORD_PAIR(ZQMolSDData, "ZQMolSDData")
VK_MOL_RECORD_PAIR(ZQMolPDBData, "ZQMolPDBData")

#undef VK_MOL_RECORD_PAIR

}  // namespace ZQSystem
