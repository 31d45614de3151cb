#pragma once
// Helpers of the naming tests: a part read from SMILES with its naming
// context bound (map numbers saved, then set to the atom indexes) and its
// characteristic groups perceived, as the naming core prepares a part.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "iupac/group_kinds.h"
#include "iupac/group_perception.h"
#include "iupac/naming_context.h"
#include "iupac/style_preset.h"

namespace iupac_test {

struct PerceivedPart {
  std::unique_ptr<ROVeza::ZQDefaultMol> mol;
  std::unique_ptr<ZQIUPAC::StylePreset> style;
  std::unique_ptr<ZQIUPAC::NamingContext> context;

  const ZQIUPAC::AtomRecord& Record(unsigned idx) const { return context->atoms.at(idx); }
  ROVeza::ZQAtomBase* Atom(unsigned idx) const { return context->atomPointers.at(idx); }

  // The smallest non-zero kind over the atoms' final codes (0 when none).
  int SeniorKind() const {
    int senior = 0;
    for (const ZQIUPAC::AtomRecord& r : context->atoms) {
      const int kind = ZQIUPAC::GroupKindOfAtomCode(r.finalCode, *style);
      if (kind != 0 && (senior == 0 || kind < senior)) senior = kind;
    }
    return senior;
  }
};

// Reads the part and perceives its groups; false (nothing perceived) when
// the SMILES cannot be read.
inline bool TryPerceive(PerceivedPart& part, const std::string& smiles,
                        const ZQIUPAC::StylePreset& style = ZQIUPAC::StylePreset{}) {
  part.mol = std::make_unique<ROVeza::ZQDefaultMol>();
  if (!ROVeza::ZQReadSmilesString(*part.mol, smiles)) return false;
  part.style = std::make_unique<ZQIUPAC::StylePreset>(style);
  part.context = std::make_unique<ZQIUPAC::NamingContext>(*part.mol, *part.style);
  part.context->BindAtoms();
  ZQIUPAC::PerceiveCharacteristicGroups(*part.context);
  return true;
}

// As TryPerceive; the read must succeed.
inline PerceivedPart Perceive(const std::string& smiles,
                              const ZQIUPAC::StylePreset& style = ZQIUPAC::StylePreset{}) {
  PerceivedPart part;
  EXPECT_TRUE(TryPerceive(part, smiles, style)) << smiles;
  return part;
}

}  // namespace iupac_test
