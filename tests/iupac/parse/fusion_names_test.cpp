// Two-component fusion names and the numbering of the fused system from the
// ring numbering templates.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/graph_handles.h"
#include "chem/notation/smiles_reader.h"
#include "iupac/locants.h"
#include "iupac/name_structure.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/ring_names.h"
#include "iupac/ring_tables.h"
#include "name_test_support.h"
#include "system/iterator.h"

namespace {

using ZQIUPAC::LocantCode;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::NameParser;
using ZQIUPAC::NumberingRecord;
using ZQIUPAC::PlainLocant;
namespace Tok = ZQIUPAC::Tok;

// Builds the letter-suffixed form of a plain locant (the plain kind with the extra argument 1);
// the naphthalene table below runs 4, Lettered(4), 5 round the periphery, so Lettered(4) is the
// fusion atom between 4 and 5.
LocantCode Lettered(unsigned number) { return MakeLocant(ZQIUPAC::kLocantKindPlain, number, 1); }

// Reads a fusion name through the cyclic-parent step and returns the parser
// holding the numbered parent (null when the name was not read as one).
std::unique_ptr<NameParser> ReadParent(ROVeza::ZQGraphMol& mol, const char* name, int* kind = nullptr) {
  // The parser works on the caller's molecule, so any atoms it creates land in mol; the parser is
  // returned whatever ParseCyclicParent gives, and callers tell success from the kind and from
  // assemblyFragment.
  auto parser = std::make_unique<NameParser>(*mol, name);
  std::uint32_t value = 0;
  // value receives a number these tests never read; only the returned kind is passed back, through
  // the optional pointer.
  const int k = parser->ParseCyclicParent(value);
  if (kind != nullptr) *kind = k;
  return parser;
}

// Gives 0 when the fragment has no atom at the locant, so a missing position fails the comparison
// instead of dereferencing null.
unsigned ElementAt(const ZQIUPAC::ParseFragment& f, LocantCode code) {
  const ROVeza::ZQAtomBase* atom = f.FindAtom(code);
  return atom == nullptr ? 0 : atom->GetAtomicNumber();
}

TEST(FusionNames, NumberedByTemplates) {
  ROVeza::ZQGraphMol mol;
  int kind = 0;
  // In these tests kind 4 marks a name read as a numbered fusion parent, and kind 0 a refusal.
  auto thiophene = ReadParent(mol, "BENZO[B]THIOPHENE", &kind);
  EXPECT_EQ(kind, 4);
  // Only "BENZO[B]THIOPHEN" is consumed; the final E stays under the cursor for the later steps.
  EXPECT_STREQ(thiophene->lexer.GetCursor(), "E");
  ASSERT_NE(thiophene->assemblyFragment, nullptr);
  const ZQIUPAC::ParseFragment& t = *thiophene->assemblyFragment;
  // Sulfur (16) must sit at position 1 and carbons at the fusion positions after 3 and after 7, so
  // the fused system carries its own numbering rather than that of either component.
  EXPECT_EQ(ElementAt(t, PlainLocant(1)), 16u);
  EXPECT_EQ(ElementAt(t, Lettered(3)), 6u);
  EXPECT_EQ(ElementAt(t, Lettered(7)), 6u);
  EXPECT_EQ(t.SlotCount(), 7u);

  ROVeza::ZQGraphMol mol2;
  auto furopyridine = ReadParent(mol2, "FURO[3,2-B]PYRIDINE", &kind);
  EXPECT_EQ(kind, 4);
  ASSERT_NE(furopyridine->assemblyFragment, nullptr);
  const ZQIUPAC::ParseFragment& f = *furopyridine->assemblyFragment;
  EXPECT_EQ(ElementAt(f, PlainLocant(1)), 8u);
  EXPECT_EQ(ElementAt(f, PlainLocant(4)), 7u);
  ASSERT_NE(f.FindAtom(Lettered(3)), nullptr);
  EXPECT_NE(f.FindAtom(Lettered(7)), nullptr);
  // Each atom stores its locant code as its integer type, so the atom found by a locant must carry
  // that same code.
  EXPECT_EQ(static_cast<LocantCode>(f.FindAtom(Lettered(3))->GetIntType()), Lettered(3));

  ROVeza::ZQGraphMol mol3;
  auto quinoline = ReadParent(mol3, "BENZO[B]PYRIDINE", &kind);
  EXPECT_EQ(kind, 4);
  ASSERT_NE(quinoline->assemblyFragment, nullptr);
  // Benzo plus pyridine must come out in the quinoline numbering: nitrogen at 1, fusion atoms
  // after 4 and after 8.
  EXPECT_EQ(ElementAt(*quinoline->assemblyFragment, PlainLocant(1)), 7u);
  EXPECT_NE(quinoline->assemblyFragment->FindAtom(Lettered(4)), nullptr);
  EXPECT_NE(quinoline->assemblyFragment->FindAtom(Lettered(8)), nullptr);

  // A heteroatom at a fusion position takes a plain number.
  ROVeza::ZQGraphMol mol4;
  auto indolizine = ReadParent(mol4, "PYRROLO[1,2-A]PYRIDINE", &kind);
  EXPECT_EQ(kind, 4);
  ASSERT_NE(indolizine->assemblyFragment, nullptr);
  EXPECT_EQ(ElementAt(*indolizine->assemblyFragment, PlainLocant(4)), 7u);
  // Degree 3 shows that the nitrogen numbered 4 is the shared fusion atom, bonded into both rings.
  EXPECT_EQ(indolizine->assemblyFragment->FindAtom(PlainLocant(4))->GetDegree(), 3u);
  EXPECT_NE(indolizine->assemblyFragment->FindAtom(Lettered(8)), nullptr);
}

// A saturated or partly saturated ring is no elided fusion prefix.
TEST(FusionNames, SaturatedRingsAreNoElidedPrefixes) {
  name_test::ExpectRefused({"1H-MORPHOLIN[2,3-B]PYRIDINE", "1H-AZIRIDIN[2,3-B]PYRIDINE",
                            "2,3,4,9-TETRAHYDRO-1H-PIPERIDIN[3,4-B]INDOLE", "1H-TETRALIN[1,2-B]PYRIDINE"});
}

TEST(FusionNames, RefusedDescriptorsLeaveNoParent) {
  // Each name spoils the descriptor in one way, for example a repeated locant (2,2), a hyphen
  // after the bracket, a side letter beyond pyridine's six sides, a locant beyond furan's five
  // atoms, or a missing or wrong closing bracket.
  const char* refused[] = {
      "FURO[2,2-B]PYRIDINE",  "PYRIDO[2,3-B]-PYRIDINE", "FURO[3,2-Z]PYRIDINE", "THIENO[1,2-B]PYRIDINE",
      "FURO[3,2-B",           "FURO[3,9-B]PYRIDINE",    "FURO[3,2-B)PYRIDINE",
  };
  for (const char* name : refused) {
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, name);
    ROVeza::ZQGraphMol work;
    // The prefix ring is chosen by the name's first letter (F furan, T thiophene, otherwise
    // pyridine) and built in a separate molecule, so mol shows only what the fusion step itself
    // adds.
    auto prefix = ZQIUPAC::BuildNamedRingSystem(*work, name[0] == 'F' ? Tok::FURAN : name[0] == 'T' ? Tok::THIOPHEN : Tok::PYRIDIN, 0);
    // ParseFusionName expects to start at the opening bracket, as it would once the prefix word
    // has been read.
    parser.lexer.SetCursor(std::strchr(parser.lexer.GetText(), '['));
    EXPECT_EQ(parser.ParseFusionName(*work, *prefix), 0) << name;
    EXPECT_EQ(parser.assemblyFragment, nullptr) << name;
    // A refused fusion must leave no parent fragment and no atoms in the parser's molecule.
    EXPECT_EQ((*mol).AtomCount(), 0u) << name;
  }
  // The prefix word alone is left when the fusion fails.
  ROVeza::ZQGraphMol mol;
  int kind = 0;
  auto furan = ReadParent(mol, "FURO[2,2-B]PYRIDINE", &kind);
  EXPECT_EQ(kind, 0);
}

TEST(FusionNames, PeripheralLettersOfNaphthalene) {
  ROVeza::ZQGraphMol mol;
  auto naphthalene = ZQIUPAC::BuildNamedRingSystem(*mol, Tok::NAPHTHALEN, 0);
  ASSERT_NE(naphthalene, nullptr);
  // Each row gives a side letter and the two atoms FindPeripheralBond must return in that order,
  // so the direction of travel round the periphery is checked as well.
  const struct {
    char letter;
    LocantCode first, second;
  } bonds[] = {
      {'A', PlainLocant(1), PlainLocant(2)}, {'B', PlainLocant(2), PlainLocant(3)},
      {'D', PlainLocant(4), Lettered(4)},    {'E', Lettered(4), PlainLocant(5)},
      {'H', PlainLocant(7), PlainLocant(8)}, {'I', PlainLocant(8), Lettered(8)},
      {'J', Lettered(8), PlainLocant(1)},
  };
  for (const auto& b : bonds) {
    ROVeza::ZQAtomBase* first = nullptr;
    ROVeza::ZQAtomBase* second = nullptr;
    ASSERT_TRUE(ZQIUPAC::FindPeripheralBond(*naphthalene, b.letter, first, second)) << b.letter;
    EXPECT_EQ(first, naphthalene->FindAtom(b.first)) << b.letter;
    EXPECT_EQ(second, naphthalene->FindAtom(b.second)) << b.letter;
  }
  ROVeza::ZQAtomBase* first = nullptr;
  ROVeza::ZQAtomBase* second = nullptr;
  // K would be an eleventh side, and naphthalene has only ten peripheral sides, so the lookup must
  // fail.
  EXPECT_FALSE(ZQIUPAC::FindPeripheralBond(*naphthalene, 'K', first, second));
}

TEST(FusionNames, PeripheralLettersOfPurineGoAroundItsPeriphery) {
  // Purine keeps a numbering of its own (the fusion atoms are 4 and 5): its
  // sides are lettered around the periphery, 4-9 after 3-4, never across the
  // fusion bond 4-5.
  ROVeza::ZQGraphMol mol;
  auto purine = ZQIUPAC::BuildNamedRingSystem(*mol, Tok::PURIN, 0);
  ASSERT_NE(purine, nullptr);
  const unsigned sides[][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 9}, {9, 8}, {8, 7}, {7, 5}, {5, 6}, {6, 1}};
  char letter = 'A';
  for (const auto& side : sides) {
    ROVeza::ZQAtomBase* first = nullptr;
    ROVeza::ZQAtomBase* second = nullptr;
    ASSERT_TRUE(ZQIUPAC::FindPeripheralBond(*purine, letter, first, second)) << letter;
    EXPECT_EQ(first, purine->FindAtom(PlainLocant(side[0]))) << letter;
    EXPECT_EQ(second, purine->FindAtom(PlainLocant(side[1]))) << letter;
    ++letter;
  }
  ROVeza::ZQAtomBase* first = nullptr;
  ROVeza::ZQAtomBase* second = nullptr;
  // J would be a tenth side; purine's periphery has nine.
  EXPECT_FALSE(ZQIUPAC::FindPeripheralBond(*purine, 'J', first, second));
}

TEST(FusionNames, WholeNames) {
  // Each name is parsed whole and compared with the structure of its SMILES; BENZO[8]ANNULENE and
  // BENZOCYCLOOCTENE must give the same molecule.
  name_test::ExpectStructures({
      {"BENZO[B]THIOPHENE", "c1ccc2sccc2c1"},
      {"FURO[3,2-B]PYRIDINE", "c1cnc2ccoc2c1"},
      {"THIENO[2,3-B]FURAN", "c1coc2sccc12"},
      {"BENZO[8]ANNULENE", "c1ccc2c(c1)C=CC=CC=C2"},
      {"BENZOCYCLOOCTENE", "c1ccc2c(c1)C=CC=CC=C2"},
      {"PYRIDO[2,3-B]-1,5-NAPHTHYRIDINE", "c1cc2cc3c(cccn3)nc2nc1"},
      {"OXAZOLO[4,5-B]PYRIDINE", "c1cnc2ncoc2c1"},
      {"1H-PYRROLO[2,3-B]PYRIDINE", "c1cnc2[nH]ccc2c1"},
      {"NAPHTHO[2,3-B]FURAN", "c1ccc2cc3occc3cc2c1"},
      // The connecting "O" elided before a vowel, for a named ring and for a
      // Hantzsch-Widman prefix.
      {"5H-PYRID[4,3-B]INDOLE", "c1ccc2c(c1)c1cnccc1[nH]2"},
      {"2,3,4,5-TETRAHYDRO-1H-PYRID[4,3-B]INDOLE", "c1ccc2c(c1)c1CNCCc1[nH]2"},
      {"1H-THIEN[3,4-D]IMIDAZOLE", "c1c2c(cs1)nc[nH]2"},
      {"5H-[1,2,4]TRIAZIN[5,6-B]INDOLE", "c1ccc2c(c1)c1c([nH]2)ncnn1"},
      // Purine as the base: side i is 6-1 (1,N6-ethenoadenine), side f 8-7.
      {"3H-IMIDAZO[2,1-I]PURINE", "c1cn2cnc3c(c2n1)nc[nH]3"},
      {"3-METHYLIMIDAZO[2,1-I]PURINE", "Cn1cnc2c1ncn1ccnc21"},
  });
}

// ---- numbering with tables of the tests' own ----

const NumberingRecord kTestTable[] = {
    // The 5+7 skeleton: two numberings with different fusion carbons.
    {"*1***2****2**1", 1, "[7*]1[6*][5*][4*]2[3*][2*][1*][10*]2[9*][8*]1"},
    {"*1***2****2**1", 1, "[3*]1[4*][5*][6*]2[7*][8*][9*][10*]2[1*][2*]1"},
    // Naphthalene: one template, peripheral atoms 1 to 10.
    {"*1***2*****2*1", 1, "[1*]1[2*][3*][4*][5*]2[6*][7*][8*][9*][10*]12"},
    // A template whose labels leave the skeleton's range.
    {"*1***2****2*1", 1, "[0*]1[2*][3*][4*]2[5*][6*][7*][99*]2[9*]1"},
    {nullptr, 0, nullptr},
};

// Holds the last key asked for, so a test can see which skeleton key the numbering code built.
std::string g_askedKey;

// Linear search up to the null-key sentinel; null is returned when no record matches, which is how
// a missing template shows.
const NumberingRecord* TestLookup(const char* key) {
  g_askedKey = key;
  for (const NumberingRecord* r = kTestTable; r->key != nullptr; ++r)
    if (std::strcmp(r->key, key) == 0) return r;
  return nullptr;
}

class TestTable : public ::testing::Test {
 protected:
  // The test table replaces the installed lookup for each test, and TearDown restores the previous
  // one so later tests see the usual templates.
  void SetUp() override { previous_ = ZQIUPAC::SetNumberingTemplateLookup(TestLookup); }
  void TearDown() override { ZQIUPAC::SetNumberingTemplateLookup(previous_); }

  // Numbers the molecule of the SMILES; the masses by atom order.
  std::vector<unsigned> Number(const char* smiles, bool* found = nullptr) {
    ROVeza::ZQGraphMol mol;
    ROVeza::ZQReadSmilesString(*mol, smiles);
    const bool ok = ZQIUPAC::ApplyNumberingTemplate(*mol);
    if (found != nullptr) *found = ok;
    std::vector<unsigned> masses;
    // The template writes each atom's number into its mass, so the vector is the numbering in
    // SMILES atom order; these tests treat values of 100 and above as lettered positions.
    for (ZQSystem::ZQIterHolder<ROVeza::ZQAtomBase> atom((*mol).IterAtoms()); atom; ++atom)
      masses.push_back(atom->GetMass());
    return masses;
  }

 private:
  ZQIUPAC::NumberingTemplateLookup previous_ = nullptr;
};

TEST_F(TestTable, SkeletonKeysOfTheWriter) {
  // Naphthalene, indene and azulene each yield the key of their ring skeleton, with every atom
  // written as *.
  Number("c1ccc2ccccc2c1");
  EXPECT_EQ(g_askedKey, "*1***2*****2*1");
  Number("C1=Cc2ccccc2C1");
  EXPECT_EQ(g_askedKey, "*1***2****2*1");
  Number("c1ccc2cccc2cc1");
  EXPECT_EQ(g_askedKey, "*1***2****2**1");
}

TEST_F(TestTable, OxygenBeforeNitrogenAndLowerFusionCarbons) {
  // 4H-1,4-benzoxazine in naphthalene numbering: O and N at 1 and 4 either
  // way; the oxygen is senior.
  const std::vector<unsigned> oxazine = Number("O1C=CNc2ccccc12");
  // Oxygen (atom 0) gets 1 and nitrogen (atom 3) gets 4, the direction that puts the senior
  // heteroatom first; the fusion carbons, atoms 4 and 9, get 104 and 108.
  EXPECT_EQ(oxazine[0], 1u);
  EXPECT_EQ(oxazine[3], 4u);
  EXPECT_EQ(oxazine[4], 104u);
  EXPECT_EQ(oxazine[9], 108u);

  // Azulene: the first template gives 3a/8a, the second 5a/8a.
  const std::vector<unsigned> masses = Number("c1ccc2cccc2cc1");
  // Exactly two lettered positions must appear, and they must be 103 and 108, the lower pair of
  // the two the 5+7 rows offer.
  unsigned lettered = 0;
  for (unsigned m : masses) lettered += m >= 100 ? 1 : 0;
  EXPECT_EQ(lettered, 2u);
  EXPECT_NE(std::find(masses.begin(), masses.end(), 103u), masses.end());
  EXPECT_NE(std::find(masses.begin(), masses.end(), 108u), masses.end());
}

TEST_F(TestTable, MissingAndBadTemplates) {
  bool found = true;
  // This three-ring skeleton has no row in the test table, so no numbering is applied and found
  // turns false.
  Number("c1ccc2c(c1)ccc1ccccc12", &found);
  EXPECT_FALSE(found);

  // Debug level 1 sends the missing-template message to stderr; it goes back to 0 so later tests
  // stay quiet.
  ZQIUPAC::NamingDebugLevel = 1;
  testing::internal::CaptureStderr();
  ROVeza::ZQGraphMol quiet;
  EXPECT_FALSE(ZQIUPAC::ParseNameToStructure(*quiet, "NAPHTHO[2,1-B]FURAN"));
  const std::string err = testing::internal::GetCapturedStderr();
  ZQIUPAC::NamingDebugLevel = 0;
  EXPECT_NE(err.find("Missing Numbering Template: *1"), std::string::npos) << err;

  // Labels outside 1..n fill no position: every atom stays unnumbered and
  // the fusion name is refused rather than copied without locants.
  ROVeza::ZQGraphMol indene;
  int kind = 0;
  // Benzothiophene has the indene skeleton, whose only template here uses labels 0 and 99, so the
  // name is refused and the molecule stays empty.
  auto thiophene = ReadParent(indene, "BENZO[B]THIOPHENE", &kind);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ((*indene).AtomCount(), 0u);
}

TEST(FusionCopy, UnnumberedAtomsAreRefused) {
  ROVeza::ZQGraphMol work;
  ROVeza::ZQReadSmilesString(*work, "[1*]1[2*][3*][4*][5*][6*]1");
  ROVeza::ZQGraphMol target;
  auto copied = ZQIUPAC::CopyNumberedRingSystem(*target, *work);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->SlotCount(), 6u);

  ROVeza::ZQGraphMol zero;
  ROVeza::ZQReadSmilesString(*zero, "[1*]1[2*][3*][4*][5*]*1");
  // A bare * carries label 0 and label 100 is past the six atoms; either one refuses the whole
  // copy.
  EXPECT_EQ(ZQIUPAC::CopyNumberedRingSystem(*target, *zero), nullptr);
  ROVeza::ZQGraphMol hundred;
  ROVeza::ZQReadSmilesString(*hundred, "[1*]1[2*][3*][4*][5*][100*]1");
  EXPECT_EQ(ZQIUPAC::CopyNumberedRingSystem(*target, *hundred), nullptr);
  // Neither refused copy added atoms; target still holds only the six from the first copy.
  EXPECT_EQ((*target).AtomCount(), 6u);
}

}  // namespace
