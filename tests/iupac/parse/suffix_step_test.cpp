// The suffix step after a complete parent: names of cyclohexane and chain
// parents with suffix words, parsed with small stand-ins for the parent
// fragment builder where the grammar is under test. Expected structures are
// SMILES written by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/name_parser.h"
#include "system/interface/message_capture.h"
#include "name_test_support.h"

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::NameParser;
using ZQIUPAC::ParseFragment;
namespace Tok = ZQIUPAC::Tok;

using name_test::Canonical;
using name_test::CanonicalOfSmiles;
using name_test::ExpectRefused;
using name_test::ExpectStructures;
using name_test::NewAtomWithH;
using name_test::OneSlot;

// Stand-ins for the parent fragment builder: the groups the suffix words
// under test queue, each joined through its first slot.
std::unique_ptr<ParseFragment> StandInParent(ZQMolBase& mol, ZQIUPAC::TokenCode token) {
  switch (token) {
    case Tok::AMINE: {
      auto fragment = OneSlot(NewAtomWithH(mol, 7, 3));
      fragment->nitrogenAtom = fragment->atoms[0];
      return fragment;
    }
    case Tok::CARBOXYLIC: {
      ZQAtomBase* c = NewAtomWithH(mol, 6, 1);
      ZQAtomBase* oh = NewAtomWithH(mol, 8, 1);
      mol.NewBond(c, NewAtomWithH(mol, 8, 0), 2);
      mol.NewBond(c, oh, 1);
      auto fragment = OneSlot(c);
      fragment->linkAtom = oh;
      fragment->SetLocant(MakeLocant(ZQIUPAC::kLocantKindO, 0), oh);
      return fragment;
    }
    case Tok::ONE:
      return OneSlot(NewAtomWithH(mol, 8, 2));
    case Tok::OXIME: {
      ZQAtomBase* n = NewAtomWithH(mol, 7, 3);
      ZQAtomBase* o = NewAtomWithH(mol, 8, 2);
      ZQIUPAC::BondAtoms(mol, n, o, 1);
      auto fragment = OneSlot(n);
      fragment->linkAtom = o;
      return fragment;
    }
    default:
      return nullptr;
  }
}

class SuffixStep : public ::testing::Test {
 private:
  name_test::ScopedParentBuilder standIn_{StandInParent};
};

TEST_F(SuffixStep, GroupsOnACyclohexaneParent) {
  ExpectStructures({
      {"CYCLOHEXANECARBOXYLIC ACID", "OC(=O)C1CCCCC1"},
      {"CYCLOHEXANEAMINE", "NC1CCCCC1"},
      {"CYCLOHEXANE-1,2-DIAMINE", "NC1CCCCC1N"},
      {"CYCLOHEXANEMETHANOL", "OCC1CCCCC1"},
      {"CYCLOHEXANEETHANOL", "OCCC1CCCCC1"},
      {"CYCLOHEXANECARBALDEHYDE", "O=CC1CCCCC1"},
      {"CYCLOHEXANECARBALDEHYDE OXIME", "ON=CC1CCCCC1"},
      {"CYCLOHEXANECARBOXYLATE", "[O-]C(=O)C1CCCCC1"},
      {"METHYL CYCLOHEXANECARBOXYLATE", "COC(=O)C1CCCCC1"},
      {"CYCLOHEXANE-1,2-DICARBOXYLATE", "[O-]C(=O)C1CCCCC1C(=O)[O-]"},
      {"CYCLOHEXANE-1,2-DIOL", "OC1CCCCC1O"},
      {"CYCLOHEXANEOLATE", "[O-]C1CCCCC1"},
      {"CYCLOHEXANE-1,4-QUINONE", "O=C1CCC(=O)CC1"},
      {"CYCLOHEXANONE OXIME", "ON=C1CCCCC1"},
      {"CYCLOHEXANE-1-IDE", "[CH-]1CCCCC1"},
      {"ETHANE-1,2-BIS(OLATE)", "[O-]CC[O-]"},
      {"CYCLOHEXANE-1-YL", "*C1CCCCC1"},
      // After a chain's kept final E: "YL", and "BIS" before an anion word
      // (without locants both groups go to the first atom with hydrogens).
      {"PENTYNE-3-YL", "*C(CC)C#C"},
      {"PROPANEBIS(OLATE)", "CCC([O-])[O-]"},
  });
}

TEST_F(SuffixStep, RefusedSuffixes) {
  ExpectRefused({
      "ETHANE-1,2-BIS(OL)",        // only the anion and peroxol words take a bracket
      "ETHANE-1,2-BIS(OLATE",      // the closer must follow the word
      "CYCLOHEXANE-1,1-DIYL",      // no multiplier before "YL"
      "CYCLOHEXANEDIYL",
      "CYCLOHEXANE-1A-YL",         // the anchor locant must be a plain number
      "CYCLOHEXANEDIMETHANOL",     // a chain stem takes no multiplier
  });
}

TEST_F(SuffixStep, SuffixWithoutLocantsUsesPolicyZero) {
  // The first atom that still has a hydrogen: with atom 1 substituted the
  // amine goes to the next one.
  ExpectStructures({{"1,1-DIMETHYLCYCLOHEXANEAMINE", "CC1(C)CCCCC1N"}});
}

TEST_F(SuffixStep, AcidWithEsterAheadOpensAnEsterScope) {
  // The scope that "ESTER" ahead opens takes the methyl, and "ESTER" closes
  // it onto the acid's link oxygen.
  ExpectStructures({{"CYCLOHEXANECARBOXYLIC ACID METHYL ESTER", "COC(=O)C1CCCCC1"}});
}

TEST_F(SuffixStep, LongRunsOfSuffixPartsDoNotNest) {
  // Each "AMINE" is followed by a further suffix part; thousands of them are
  // read in a loop. They all land on the ring, so the name is refused by the
  // attachment once the hydrogens run out, never by the stack.
  std::string name = "METHANE";
  for (int i = 0; i < 5000; ++i) name += "AMINE";
  ROVeza::ZQGraphMol mol;
  MessageCapture capture;
  EXPECT_FALSE(ZQIUPAC::ParseNameToStructure(*mol, name.c_str()));
}

TEST_F(SuffixStep, ChainStemsAfterParentsAreBounded) {
  // "METHANEMETHANE..." nests one chain-stem word per stem; past the depth
  // limit the name is refused with the caret.
  auto nested = [](int count) {
    std::string name = "CYCLOHEXANE";
    for (int i = 0; i < count; ++i) name += "METHANE";
    return name;
  };
  {
    ROVeza::ZQGraphMol mol;
    MessageCapture capture;
    EXPECT_TRUE(ZQIUPAC::ParseNameToStructure(*mol, nested(3).c_str())) << capture.Take();
    EXPECT_EQ(Canonical(*mol), CanonicalOfSmiles("CCCC1CCCCC1"));
  }
  {
    // The deepest nesting allowed still reads.
    ROVeza::ZQGraphMol mol;
    MessageCapture capture;
    EXPECT_TRUE(ZQIUPAC::ParseNameToStructure(*mol, nested(NameParser::kSuffixStemDepthLimit).c_str()));
  }
  {
    // A text this long prints no caret line.
    ROVeza::ZQGraphMol mol;
    MessageCapture capture;
    EXPECT_FALSE(ZQIUPAC::ParseNameToStructure(*mol, nested(NameParser::kSuffixStemDepthLimit + 1).c_str()));
  }
  // At the limit the next stem is refused at its position.
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "CYCLOHEXANEMETHANE");
  parser.suffixStemDepth = NameParser::kSuffixStemDepthLimit;
  MessageCapture capture;
  EXPECT_FALSE(parser.Parse());
  EXPECT_NE(capture.Take().find('^'), std::string::npos);
}

TEST(OxygenLocants, TwoGroupsAtOneOxygenAreRefused) {
  // The second group at locant 1 names its oxygen O1'; a second ester group
  // at O1 would give that oxygen a third bond.
  ExpectRefused({"O1,O1-DIETHYL O3-METHYL PROPANE-1,1,3-TRICARBOXYLATE"});
  ExpectStructures({{"O1,O1'-DIETHYL O3-METHYL PROPANE-1,1,3-TRICARBOXYLATE", "CCOC(=O)C(CCC(=O)OC)C(=O)OCC"}});
}

}  // namespace
