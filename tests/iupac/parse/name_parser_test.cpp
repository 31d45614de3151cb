#include "iupac/parse/name_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "iupac/cip.h"
#include "iupac/locants.h"
#include "system/interface/message_capture.h"

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::NameParser;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::ParseNameToStructure;
using ZQIUPAC::ParseScope;

// A scripted parse: builds through the model API and answers as the parse
// would. Installed for the life of the object.
std::function<bool(NameParser&)>& Script() {
  static std::function<bool(NameParser&)> script;
  return script;
}

class ScriptedParse {
 public:
  explicit ScriptedParse(std::function<bool(NameParser&)> script) {
    Script() = std::move(script);
    m_previous = ZQIUPAC::SetNameParseStep([](NameParser& parser) { return Script()(parser); });
  }
  ~ScriptedParse() {
    ZQIUPAC::SetNameParseStep(m_previous);
    Script() = nullptr;
  }

 private:
  ZQIUPAC::NameParseStep m_previous;
};

ZQAtomBase* Atom(ZQMolBase& mol, unsigned element, unsigned hydrogens, int charge = 0) {
  ZQAtomBase* atom = mol.NewAtom(element);
  atom->SetImplicitHCount(hydrogens);
  atom->SetFormalCharge(charge);
  return atom;
}

ZQBondBase* Bond(ZQMolBase& mol, ZQAtomBase* a, ZQAtomBase* b, unsigned order, bool aromatic = false) {
  ZQBondBase* bond = mol.NewBond(a, b, order);
  bond->SetAromatic(aromatic);
  return bond;
}

// ---- entry and post-processing ----

TEST(ParseNameToStructure, DriverReadsLexiconNames) {
  ROVeza::ZQGraphMol mol;
  EXPECT_TRUE(ParseNameToStructure(*mol, "WATER"));
  ASSERT_EQ(mol->AtomCount(), 1u);
}

TEST(ParseNameToStructure, EmptyMoleculeAndName) {
  for (const bool answer : {true, false}) {
    ScriptedParse parse([answer](NameParser&) { return answer; });
    MessageCapture capture;
    ROVeza::ZQGraphMol mol;
    EXPECT_EQ(ParseNameToStructure(*mol, ""), answer);
    EXPECT_EQ(mol->AtomCount(), 0u);
    EXPECT_EQ(capture.Take(), "");
  }
}

TEST(ParseNameToStructure, SaturatedEndMakesBondSingle) {
  // CH3-N(:C)-CH3: the aromatic-marked bond from a saturated carbon becomes
  // single and the imine-type nitrogen takes one hydrogen, unless it keeps
  // another aromatic bond.
  for (const bool secondAromatic : {false, true}) {
    ZQBondBase* decided = nullptr;
    ZQAtomBase* nitrogen = nullptr;
    ScriptedParse parse([&](NameParser& parser) {
      ZQMolBase& mol = *parser.molecule;
      ZQAtomBase* methyl = Atom(mol, 6, 3);
      nitrogen = Atom(mol, 7, 0);
      decided = Bond(mol, methyl, nitrogen, 1, true);
      Bond(mol, nitrogen, Atom(mol, 6, secondAromatic ? 2 : 3), 1, secondAromatic);
      return true;
    });
    ROVeza::ZQGraphMol mol;
    ParseNameToStructure(*mol, "X");
    EXPECT_EQ(decided->GetIntType(), 1);
    EXPECT_EQ(decided->GetOrder(), 1u);
    EXPECT_FALSE(decided->IsAromatic());
    EXPECT_EQ(nitrogen->GetImplicitHCount(), secondAromatic ? 0u : 1u) << secondAromatic;
  }
}

TEST(ParseNameToStructure, AryneBondTypeAndKekuleStep) {
  // CH3-C:C-CH3 between two bare divalent carbons: type 3 and order 3 at
  // once, whether or not an undecided aromatic bond elsewhere makes the
  // Kekulé step run (alone, nothing else would give it its order).
  for (const bool other : {false, true}) {
    ZQBondBase* aryne = nullptr;
    ZQBondBase* undecided = nullptr;
    ScriptedParse parse([&](NameParser& parser) {
      ZQMolBase& mol = *parser.molecule;
      ZQAtomBase* a = Atom(mol, 6, 0);
      ZQAtomBase* b = Atom(mol, 6, 0);
      Bond(mol, Atom(mol, 6, 3), a, 1);
      aryne = Bond(mol, a, b, 1, true);
      Bond(mol, b, Atom(mol, 6, 3), 1);
      if (other) undecided = Bond(mol, Atom(mol, 6, 2), Atom(mol, 6, 2), 1, true);
      return true;
    });
    MessageCapture capture;
    ROVeza::ZQGraphMol mol;
    EXPECT_TRUE(ParseNameToStructure(*mol, "X"));
    EXPECT_EQ(aryne->GetIntType(), 3);
    EXPECT_EQ(aryne->GetOrder(), 3u);
    if (other) {
      EXPECT_EQ(undecided->GetOrder(), 2u);
    }
    EXPECT_EQ(capture.Take(), "");
  }
}

TEST(ParseNameToStructure, AlkyneCarbonBesideAKetoneTakesNoHydrogens) {
  // A dehydro ring's C5:C6 decided as triple before C6:C7, whose C7 carries
  // the ketone's C=O and turns the bond single: C6 is full and keeps no
  // hydrogen ("5,6-didehydro-...-7-one" once gave C6 two).
  ZQAtomBase* c6 = nullptr;
  ZQBondBase* triple = nullptr;
  ZQBondBase* single = nullptr;
  ScriptedParse parse([&](NameParser& parser) {
    ZQMolBase& mol = *parser.molecule;
    ZQAtomBase* c5 = Atom(mol, 6, 0);
    c6 = Atom(mol, 6, 0);
    ZQAtomBase* c7 = Atom(mol, 6, 0);
    Bond(mol, Atom(mol, 6, 3), c5, 1);
    triple = Bond(mol, c5, c6, 1, true);
    single = Bond(mol, c6, c7, 1, true);
    Bond(mol, c7, Atom(mol, 8, 0), 2);
    Bond(mol, c7, Atom(mol, 6, 3), 1);
    return true;
  });
  MessageCapture capture;
  ROVeza::ZQGraphMol mol;
  EXPECT_TRUE(ParseNameToStructure(*mol, "X"));
  EXPECT_EQ(triple->GetOrder(), 3u);
  EXPECT_EQ(single->GetOrder(), 1u);
  EXPECT_EQ(c6->GetImplicitHCount(), 0u);
  EXPECT_EQ(capture.Take(), "");
}

TEST(ParseNameToStructure, KekuleFailureWarnsAfterGoodParseOnly) {
  // A five-ring of aromatic CH has no Kekulé form.
  for (const bool answer : {true, false}) {
    ScriptedParse parse([answer](NameParser& parser) {
      ZQMolBase& mol = *parser.molecule;
      ZQAtomBase* ring[5];
      for (auto& atom : ring) atom = Atom(mol, 6, 1);
      for (int i = 0; i < 5; ++i) Bond(mol, ring[i], ring[(i + 1) % 5], 1, true);
      return answer;
    });
    MessageCapture capture;
    ROVeza::ZQGraphMol mol;
    EXPECT_FALSE(ParseNameToStructure(*mol, "X"));
    EXPECT_EQ(capture.Take(), answer ? "Warning: Failed to Kekulize structure!\n\n" : "");
  }
}

TEST(ParseNameToStructure, DoubleBondMovesToTerminalChalcogen) {
  // CH3-CH=C(-OH)-CH3 with the aromatic mark on the middle carbon: C=O, no
  // hydrogen on O. With NH2 in place of OH only the mark goes.
  for (const unsigned terminal : {8u, 7u}) {
    ZQAtomBase* centre = nullptr;
    ZQAtomBase* end = nullptr;
    ZQBondBase* doubleBond = nullptr;
    ZQBondBase* endBond = nullptr;
    ScriptedParse parse([&](NameParser& parser) {
      ZQMolBase& mol = *parser.molecule;
      ZQAtomBase* methine = Atom(mol, 6, 1);
      centre = Atom(mol, 6, 0);
      centre->SetAromatic(true);
      end = Atom(mol, terminal, terminal == 8 ? 1 : 2);
      Bond(mol, Atom(mol, 6, 3), methine, 1);
      doubleBond = Bond(mol, methine, centre, 2);
      endBond = Bond(mol, centre, end, 1);
      Bond(mol, centre, Atom(mol, 6, 3), 1);
      return true;
    });
    ROVeza::ZQGraphMol mol;
    EXPECT_TRUE(ParseNameToStructure(*mol, "X"));
    EXPECT_FALSE(centre->IsAromatic());
    if (terminal == 8) {
      EXPECT_EQ(endBond->GetOrder(), 2u);
      EXPECT_EQ(endBond->GetIntType(), 2);
      EXPECT_EQ(doubleBond->GetOrder(), 1u);
      EXPECT_EQ(doubleBond->GetIntType(), 1);
      EXPECT_EQ(end->GetImplicitHCount(), 0u);
    } else {
      EXPECT_EQ(endBond->GetOrder(), 1u);
      EXPECT_EQ(doubleBond->GetOrder(), 2u);
      EXPECT_EQ(end->GetImplicitHCount(), 2u);
    }
  }
}

TEST(ParseNameToStructure, CannotTakeDoubleBond) {
  struct Case {
    unsigned element;
    int charge;
    unsigned hydrogens;
    std::vector<unsigned> orders;  // bonds to carbons; 5 = aromatic-marked order 1
    bool expected;
  };
  const Case cases[] = {
      {6, 0, 3, {1}, true},            // connectivity 4
      {15, 0, 1, {1, 1, 1}, false},    // P: connectivity 4, valence 4
      {15, 0, 0, {1, 1, 1, 1}, false}, // P with four bonds, valence 4
      {15, 1, 0, {1, 1, 1, 1}, true},
      {15, 0, 0, {2, 1, 1, 1}, true},  // valence 5
      {7, 1, 0, {1, 1, 1, 1}, true},
      {5, 0, 0, {1, 1}, false},
      {5, 0, 0, {1, 1, 1}, true},
      {5, -1, 0, {1}, true},
      {6, 0, 0, {2, 1}, true},         // already has a multiple bond
      {6, 0, 1, {5, 5}, false},        // aromatic bonds count as 1
      {6, -1, 0, {1, 1}, false},
      {6, 1, 1, {1, 1}, true},         // valence 3
      {6, 2, 0, {1}, true},
      {7, 0, 0, {1, 1}, false},
      {7, 0, 1, {1, 1}, true},         // valence 3
      {7, 1, 0, {2, 1}, true},
      {7, 1, 0, {1, 1}, false},
      {7, -1, 0, {1}, true},
      {8, 0, 0, {1}, true},
      {8, 1, 0, {1, 1}, false},
      {8, 1, 0, {1, 1, 1}, true},
      {16, -1, 0, {1}, true},
      {26, 0, 0, {1}, true},
  };
  for (const Case& c : cases) {
    ROVeza::ZQGraphMol mol;
    ZQAtomBase* atom = Atom(*mol, c.element, c.hydrogens, c.charge);
    for (const unsigned order : c.orders) Bond(*mol, atom, Atom(*mol, 6, 0), order == 5 ? 1 : order, order == 5);
    EXPECT_EQ(ZQIUPAC::CannotTakeDoubleBond(atom), c.expected)
        << c.element << " charge " << c.charge << " H " << c.hydrogens << " bonds " << c.orders.size();
  }
}

TEST(ParseNameToStructure, StereoDescriptors) {
  // FC(Cl)(Br)H: the descriptor 'R' gives R, 'S' gives S.
  for (const char letter : {'R', 'S'}) {
    ZQAtomBase* centre = nullptr;
    ScriptedParse parse([&](NameParser& parser) {
      ZQMolBase& mol = *parser.molecule;
      centre = Atom(mol, 6, 1);
      for (const unsigned element : {9u, 17u, 35u}) Bond(mol, centre, Atom(mol, element, 0), 1);
      parser.atomStereo.emplace_back(letter, centre);
      return true;
    });
    ROVeza::ZQGraphMol mol;
    EXPECT_TRUE(ParseNameToStructure(*mol, "X"));
    EXPECT_EQ(ZQIUPAC::CIPAtomDescriptor(*mol, centre), letter);
  }
  // ClCH=CHCl: 'Z' on the bond, 'E' through an atom of the double bond; 'E'
  // on an atom without a double bond and any other letter change nothing;
  // 'R' on an atom that is no stereocentre refuses the name.
  struct Case {
    int atomLetter;  // on the first carbon, 0: none
    int bondLetter;  // on the double bond, 0: none
    bool onChlorine; // the atom entry goes to a chlorine
    char expected;
    bool accepted = true;
  };
  const Case cases[] = {{0, 'Z', false, 'Z'}, {'E', 0, false, 'E'}, {'E', 0, true, 'N'}, {'Q', 0, false, 'N'},
                        {'R', 0, true, 'N', false}};
  for (const Case& c : cases) {
    ZQBondBase* doubleBond = nullptr;
    ScriptedParse parse([&](NameParser& parser) {
      ZQMolBase& mol = *parser.molecule;
      ZQAtomBase* a = Atom(mol, 6, 1);
      ZQAtomBase* b = Atom(mol, 6, 1);
      ZQAtomBase* chlorine = Atom(mol, 17, 0);
      Bond(mol, chlorine, a, 1);
      doubleBond = Bond(mol, a, b, 2);
      Bond(mol, b, Atom(mol, 17, 0), 1);
      if (c.atomLetter != 0) parser.atomStereo.emplace_back(c.atomLetter, c.onChlorine ? chlorine : a);
      if (c.bondLetter != 0) parser.bondStereo.emplace_back(c.bondLetter, doubleBond);
      return true;
    });
    ROVeza::ZQGraphMol mol;
    MessageCapture capture;
    EXPECT_EQ(ParseNameToStructure(*mol, "X"), c.accepted) << char(c.atomLetter) << char(c.bondLetter);
    EXPECT_EQ(ZQIUPAC::CIPBondDescriptor(*mol, doubleBond), c.expected) << char(c.atomLetter) << char(c.bondLetter);
  }
}

// A name (found by fuzzing, with one more descriptor) whose descriptors
// without a locant send the parse looking for the one stereocentre among
// the atoms of a saturated fullerene: the two mirror-image cage neighbours
// of each cage atom tie however deep their digraphs go. Each atom is ranked
// once for both descriptors, and each such ranking gives up at its budget
// with a warning.
TEST(ParseNameToStructure, StereocentreSurveyOfACageGivesUp) {
  const char* const name =
      "FULLERANE 60 2,5-dimethyl-4H-{{{{{{{{{{{{{{{{{{(z,R,S,2S)-4-[(2R)-2-hydroxypropyl]"
      "hept-3-ene-2,6-diol((({{{{{{{{{{PHENAMPR{OMIDE;PHENANTHRENEQUINONE;PHENARSERUEAZINE "
      "CHLORNAZOE;{{L{{\x85\x84\x84\x8d{{{{pyrazoll/PHENCYCL3-IDNNoneE;";
  ROVeza::ZQGraphMol mol;
  MessageCapture capture;
  ParseNameToStructure(*mol, name);
  const std::string text = capture.Take();
  const std::string warning = "Problem getting CIP stereo for atom ";
  std::vector<std::string> atoms;
  for (std::size_t at = text.find(warning); at != std::string::npos; at = text.find(warning, at + 1)) {
    const std::size_t begin = at + warning.size();
    atoms.push_back(text.substr(begin, text.find(' ', begin) - begin));
  }
  EXPECT_FALSE(atoms.empty()) << text;
  std::sort(atoms.begin(), atoms.end());
  EXPECT_EQ(std::adjacent_find(atoms.begin(), atoms.end()), atoms.end()) << text;
  EXPECT_NE(text.find("Stereodescriptor without a locant"), std::string::npos) << text;
}

// Two saturated fullerenes under a descriptor without a locant: every cage
// atom ties, each ranking to the end of its budget. The survey's rankings
// share one budget, so it gives up after a few of them and places nothing,
// rather than spending a full ranking budget on every atom of the structure.
TEST(ParseNameToStructure, StereocentreSurveyHasOneBudget) {
  ROVeza::ZQGraphMol mol;
  MessageCapture capture;
  ParseNameToStructure(*mol, "(R)-FULLERANE 60; FULLERANE 60");
  const std::string text = capture.Take();
  std::size_t failed = 0;
  for (std::size_t at = text.find("Problem getting CIP stereo"); at != std::string::npos;
       at = text.find("Problem getting CIP stereo", at + 1))
    ++failed;
  EXPECT_GT(mol->AtomIdxLimit(), 100u);
  EXPECT_NE(failed, 0u) << text;
  EXPECT_LE(failed, ZQIUPAC::kCIPBudgetLimit / (ZQIUPAC::kCIPNodeBytes * ZQIUPAC::kCIPBaseNodes) + 1)
      << text;
  EXPECT_NE(text.find("Stereodescriptor without a locant where the stereocentres could not be ranked"),
            std::string::npos)
      << text;
}

// ---- parser object and scope frames ----

// An inner frame as the scope operations leave it: records, locants, a
// stereo prefix and an outer fragment.
ParseScope* PushFrame(NameParser& parser, ParseFragment* outer) {
  auto* frame = new ParseScope;
  frame->parent = parser.scope;
  frame->closer = 20;
  frame->committed = new ZQIUPAC::AttachmentRecord{nullptr, nullptr, 1, 5};
  frame->committed->next = new ZQIUPAC::AttachmentRecord{nullptr, nullptr, 2, 1};
  frame->pending = new ZQIUPAC::AttachmentRecord{nullptr, nullptr, 3, 6};
  frame->mark = frame->committed;
  frame->locants.first = new ZQIUPAC::LocantNode{nullptr, ZQIUPAC::PlainLocant(2)};
  frame->locants.first->next = frame->locants.last = new ZQIUPAC::LocantNode{nullptr, ZQIUPAC::PlainLocant(3)};
  frame->locants.count = 2;
  frame->stereo.push_back({'R', ZQIUPAC::PlainLocant(2)});
  frame->outerFragment = outer;
  parser.scope = frame;
  return frame;
}

TEST(NameParser, ConstructionAndDestruction) {
  ROVeza::ZQGraphMol mol;
  {
    NameParser parser(*mol, "2-methyl propane");
    EXPECT_EQ(parser.molecule, &*mol);
    EXPECT_EQ(parser.state, 0);
    EXPECT_STREQ(parser.lexer.GetText(), "2-METHYL PROPANE");
    EXPECT_EQ(parser.lexer.GetCursor(), parser.lexer.GetText());
    EXPECT_EQ(parser.fragment, nullptr);
    EXPECT_EQ(parser.assemblyFragment, nullptr);
    EXPECT_FALSE(parser.ionic);
    EXPECT_TRUE(parser.atomStereo.empty() && parser.bondStereo.empty());
    ASSERT_NE(parser.scope, nullptr);
    const ParseScope& outermost = *parser.scope;
    EXPECT_EQ(outermost.parent, nullptr);
    EXPECT_EQ(outermost.closer, 0);
    EXPECT_EQ(outermost.multiplier, 1u);
    EXPECT_EQ(outermost.committed, nullptr);
    EXPECT_EQ(outermost.pending, nullptr);
    EXPECT_EQ(outermost.mark, nullptr);
    EXPECT_EQ(outermost.locants.count, 0u);
    EXPECT_EQ(outermost.outerFragment, nullptr);
    EXPECT_TRUE(outermost.stereo.empty());
  }
  EXPECT_EQ(mol->AtomCount(), 0u);
}

TEST(NameParser, PopScopeDeletesOnlyItsOuterFragment) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "X");
  ParseScope* outermost = parser.scope;
  parser.fragment = std::make_unique<ParseFragment>(3);
  ParseFragment* current = parser.fragment.get();
  PushFrame(parser, new ParseFragment(2));
  parser.PopScope();
  EXPECT_EQ(parser.scope, outermost);
  ASSERT_EQ(parser.fragment.get(), current);
  EXPECT_EQ(current->SlotCount(), 3u);  // still alive
}

TEST(NameParser, ResetAfterUnclosedBracketsKeepsStereoAndCursor) {
  ROVeza::ZQGraphMol mol;
  ZQAtomBase* atom = mol->NewAtom(6);
  NameParser parser(*mol, "A;B");
  parser.lexer.SetCursor(parser.lexer.GetText() + 2);
  parser.atomStereo.emplace_back('R', atom);
  PushFrame(parser, new ParseFragment(1));
  PushFrame(parser, nullptr);
  parser.fragment = std::make_unique<ParseFragment>(4);
  parser.assemblyFragment = std::make_unique<ParseFragment>(0);
  parser.ionic = true;
  parser.state = 3;
  parser.Reset();
  ASSERT_NE(parser.scope, nullptr);
  EXPECT_EQ(parser.scope->parent, nullptr);
  EXPECT_EQ(parser.scope->committed, nullptr);
  EXPECT_EQ(parser.scope->closer, 0);
  EXPECT_EQ(parser.fragment, nullptr);
  EXPECT_EQ(parser.assemblyFragment, nullptr);
  EXPECT_FALSE(parser.ionic);
  EXPECT_EQ(parser.state, 0);
  EXPECT_EQ(parser.lexer.GetCursor(), parser.lexer.GetText() + 2);
  ASSERT_EQ(parser.atomStereo.size(), 1u);
  EXPECT_EQ(parser.atomStereo[0].second, atom);
  EXPECT_EQ(mol->AtomCount(), 1u);
}

TEST(NameParser, DestructorFreesOpenFrames) {
  // Everything still held goes with the parser (the sanitizer build reports
  // a leak otherwise); the molecule keeps its atoms.
  ROVeza::ZQGraphMol mol;
  {
    NameParser parser(*mol, "X");
    mol->NewAtom(6);
    PushFrame(parser, new ParseFragment(2));
    PushFrame(parser, new ParseFragment(0));
    parser.fragment = std::make_unique<ParseFragment>(1);
  }
  EXPECT_EQ(mol->AtomCount(), 1u);
}

}  // namespace
