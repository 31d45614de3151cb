// Hantzsch-Widman ring names: the reader's kinds, positions and refusals,
// the ring builder's hydrogens and locants, and whole names.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/graph_handles.h"
#include "iupac/locants.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/ring_names.h"
#include "name_test_support.h"

namespace {

using ZQIUPAC::LocantCode;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::NameParser;
using ZQIUPAC::PlainLocant;

// One row per name: the kind ParseHantzschWidmanName must return and the expected element layout.
struct HwCase {
  const char* text;
  int kind;            // 0: not a Hantzsch-Widman name
  const char* layout;  // element symbol per position 1..n (C, O, N, S ...), "" when refused
};

// Writes the symbols of positions 1 to size, separated by spaces, and stops with "?" at the first
// missing position; atomic numbers of 17 and above print as numbers, such as 33 for arsenic.
std::string Layout(const ZQIUPAC::ParseFragment& fragment, unsigned size) {
  // Indexed by atomic number; numbers below 17 without an entry print as empty.
  static const char* const kSymbols[] = {"", "H", "", "", "", "B", "C", "N", "O", "F", "", "", "", "Al", "Si", "P", "S"};
  std::string text;
  for (unsigned i = 1; i <= size; ++i) {
    const ROVeza::ZQAtomBase* atom = fragment.FindAtom(PlainLocant(i));
    if (atom == nullptr) return text + "?";
    const unsigned z = atom->GetAtomicNumber();
    text += z < 17 ? kSymbols[z] : std::to_string(z);
    if (i < size) text += ' ';
  }
  return text;
}

// In this table saturated names return kind 1 and unsaturated ones kind 2, for example OXIRANE 1
// and AZIRINE 2.
TEST(HantzschWidman, ReaderKindsAndPositions) {
  const HwCase cases[] = {
      {"OXIRANE", 1, "O C C"},
      {"AZIRIDINE", 1, "N C C"},
      {"AZIRINE", 2, "N C C"},
      {"1,2,4-OXADIAZOLE", 2, "O N C N C"},
      {"1,4-DIOXANE", 1, "O C C O C C"},
      {"1,3,5-TRIAZINE", 2, "N C N C N C"},
      {"OXEPANE", 1, "O C C C C C C"},
      {"1-OXEPANE", 0, ""},
      {"1,7-DIOXEPANE", 1, "O C C C C C O"},
      {"1,8-DIOXEPANE", 0, ""},
      {"1,3-THIAZOLIDINE", 1, "S C N C C"},
      {"THIAZOLE", 2, "S C N C C"},
      {"1,3-OXATHIOLANE", 1, "O C S C C"},
      {"PHOSPHINANE", 1, "P C C C C C"},
      {"PHOSPHININE", 2, "P C C C C C"},
      {"PHOSPHINE", 0, ""},
      {"ARSINE", 0, ""},
      {"ARSENINE", 2, "33 C C C C C"},
      {"IODINE", 0, ""},
      {"BROMINE", 0, ""},
      {"CHLORINE", 0, ""},
      {"FLUORINE", 0, ""},
      {"IODININE", 2, "53 C C C C C"},
      {"BROMINANE", 1, "35 C C C C C"},
      {"SELENINYL", 0, ""},
      {"TELLURINYL", 0, ""},
      {"SILOLE", 2, "Si C C C C"},
      {"1,2,3,4,5,6,7,8,9,10,11-UNDECAAZACYCLE", 0, ""},
      {"1,2,3,4,5,6,7,8,9,10-DECAAZECINE", 2, "N N N N N N N N N N"},
      {"DODECAAZECINE", 0, ""},
      {"OXOLANE", 1, "O C C C C"},
      {"THIOPHENE", 0, ""},
      {"METHANE", 0, ""},
  };
  for (const HwCase& c : cases) {
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, c.text);
    const int kind = parser.ParseHantzschWidmanName(*mol, false);
    EXPECT_EQ(kind, c.kind) << c.text;
    if (kind == 0) {
      // A refused name must leave the cursor at its start and add no atoms.
      EXPECT_STREQ(parser.lexer.GetCursor(), c.text) << c.text;
      EXPECT_EQ((*mol).AtomCount(), 0u) << c.text;
      continue;
    }
    ASSERT_NE(parser.assemblyFragment, nullptr) << c.text;
    EXPECT_EQ(Layout(*parser.assemblyFragment, parser.assemblyFragment->SlotCount()), c.layout) << c.text;
  }
}

TEST(HantzschWidman, BenzoRings) {
  struct BenzoCase {
    const char* text;
    const char* layout;  // positions 1..size-2 of the heteroring
    unsigned size;
  } cases[] = {
      {"BENZOXAZOLE", "O C N", 5},
      {"1,3-BENZODIOXOLE", "O C O", 5},
      {"3,1-BENZOXAZINE", "N C O C", 6},
      {"1,3-BENZOTHIAZOLE", "S C N", 5},
  };
  for (const BenzoCase& c : cases) {
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, c.text);
    ASSERT_EQ(parser.ParseHantzschWidmanName(*mol, false), 2) << c.text;
    const ZQIUPAC::ParseFragment& f = *parser.assemblyFragment;
    // For benzoxazole (size 5): 7 slots, layout over positions 1 to 3, fusion atom after 3 with no
    // hydrogen, and positions 4 to 7 with one hydrogen each.
    EXPECT_EQ(f.SlotCount(), c.size + 2) << c.text;
    EXPECT_EQ(Layout(f, c.size - 2), c.layout) << c.text;
    // The plain kind with the extra 1 is the letter-suffixed locant, so size 5 gives the fusion
    // atom after 3.
    const LocantCode first = MakeLocant(ZQIUPAC::kLocantKindPlain, c.size - 2, 1);
    const LocantCode last = MakeLocant(ZQIUPAC::kLocantKindPlain, c.size + 2, 1);
    ASSERT_NE(f.FindAtom(first), nullptr) << c.text;
    ASSERT_NE(f.FindAtom(last), nullptr) << c.text;
    EXPECT_EQ(static_cast<LocantCode>(f.FindAtom(first)->GetIntType()), first) << c.text;
    EXPECT_EQ(f.FindAtom(first)->GetImplicitHCount(), 0u);
    for (unsigned i = c.size - 1; i <= c.size + 2; ++i) {
      ASSERT_NE(f.FindAtom(PlainLocant(i)), nullptr) << c.text << i;
      EXPECT_EQ(f.FindAtom(PlainLocant(i))->GetImplicitHCount(), 1u) << c.text << i;
    }
  }
}

TEST(HantzschWidman, BondingNumbersAndElementLocants) {
  ROVeza::ZQGraphMol mol;
  NameParser thiane(*mol, "1LAMBDA4-THIANE");
  ASSERT_EQ(thiane.ParseHantzschWidmanName(*mol, false), 1);
  // The lambda-4 sulfur carries two implicit hydrogens.
  EXPECT_EQ(thiane.assemblyFragment->FindAtom(PlainLocant(1))->GetImplicitHCount(), 2u);

  int elements[5] = {16, 16, 6, 6, 6};
  int bonding[5] = {4, 0, 0, 0, 0};
  // elements and bonding give each ring position's atomic number and bonding number; only position
  // 1 has a bonding number.
  auto ring = ZQIUPAC::BuildHantzschWidmanRing(bonding, *mol, false, true, 5, elements);
  EXPECT_EQ(ring->FindAtom(PlainLocant(1))->GetImplicitHCount(), 2u);
  EXPECT_EQ(ring->FindAtom(PlainLocant(3))->GetImplicitHCount(), 1u);
  // The sulfur locant codes 0 and 2 must find positions 1 and 2, the two sulfurs.
  EXPECT_EQ(ring->FindAtom(MakeLocant(ZQIUPAC::kLocantKindS, 0)), ring->FindAtom(PlainLocant(1)));
  EXPECT_EQ(ring->FindAtom(MakeLocant(ZQIUPAC::kLocantKindS, 2)), ring->FindAtom(PlainLocant(2)));

  NameParser dithiole(*mol, "1LAMBDA4,2-DITHIOLE");
  ASSERT_EQ(dithiole.ParseHantzschWidmanName(*mol, false), 2);
  EXPECT_EQ(dithiole.assemblyFragment->FindAtom(PlainLocant(1))->GetImplicitHCount(), 2u);
  // Only the lambda-4 sulfur gains hydrogens; the plain sulfur at 2 has none.
  EXPECT_EQ(dithiole.assemblyFragment->FindAtom(PlainLocant(2))->GetImplicitHCount(), 0u);

  NameParser triazine(*mol, "1,3,5-TRIAZINE");
  ASSERT_EQ(triazine.ParseHantzschWidmanName(*mol, false), 2);
  const ZQIUPAC::ParseFragment& t = *triazine.assemblyFragment;
  // The fragment's nitrogenAtom is the nitrogen at position 1, and the N-kind locant 5 finds
  // position 5.
  EXPECT_EQ(t.nitrogenAtom, t.FindAtom(PlainLocant(1)));
  EXPECT_EQ(t.FindAtom(MakeLocant(ZQIUPAC::kLocantKindN, 5)), t.FindAtom(PlainLocant(5)));
  // In the aromatic triazine the ring nitrogens carry no hydrogen and each carbon carries one.
  EXPECT_EQ(t.FindAtom(PlainLocant(5))->GetImplicitHCount(), 0u);
  EXPECT_EQ(t.FindAtom(PlainLocant(2))->GetImplicitHCount(), 1u);
}

TEST(HantzschWidman, WholeNames) {
  name_test::ExpectStructures({
      {"1,4-DIOXANE", "C1COCCO1"},
      {"1,3,5-TRIAZINE", "c1ncncn1"},
      {"BENZOXAZOLE", "c1ccc2ocnc2c1"},
      {"1,3-BENZODIOXOLE", "C1Oc2ccccc2O1"},
      {"1,2,4-OXADIAZOLE", "c1ncon1"},
      {"OXEPANE", "C1CCCOCC1"},
      {"2-METHYL-1,3-DIOXOLANE", "CC1OCCO1"},
      {"1,3-OXATHIOLANE", "C1CSCO1"},
      {"1H-AZIRINE", "C1=CN1"},
      {"2H-AZIRINE", "C1C=N1"},
  });
}

}  // namespace
