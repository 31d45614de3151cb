// The two matching programs of residue perception, generated at build time
// from data/residue_programs.txt by tools/residue_program_gen.cpp: the
// side-chain program, anchored at CA, names the standard and modified amino
// acids; the base program, anchored at C1', names the DNA and RNA bases and
// their modified forms.

#include <iterator>

#include "chem/formats/residue_perception.h"

namespace ROVeza {

namespace {

#include "residue_program_tables.inc"

constexpr ZQResidueProgram kSideChainProgram{kSideChainInstructions,
                                             std::size(kSideChainInstructions), kSideChainCodes,
                                             std::size(kSideChainCodes)};
constexpr ZQResidueProgram kBaseProgram{kBaseInstructions, std::size(kBaseInstructions),
                                        kBaseCodes, std::size(kBaseCodes)};

}  // namespace

const ZQResidueProgram& ZQSideChainProgram() { return kSideChainProgram; }
const ZQResidueProgram& ZQBaseProgram() { return kBaseProgram; }

}  // namespace ROVeza
