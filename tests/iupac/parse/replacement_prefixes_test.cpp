// Skeletal replacement prefixes: reading from the raw name text, bonding
// numbers in their written forms, and applying the records to a skeleton.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/graph_handles.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/ring_names.h"
#include "name_test_support.h"

namespace {

using ZQIUPAC::PlainLocant;
using ZQIUPAC::ReplacementPrefix;

// The expected records give element, locant, ending kind and bonding number, and rest is what
// ParseReplacementPrefixes should return.
struct ReadCase {
  const char* text;
  const char* rest;  // the text after the prefixes read
  std::vector<ReplacementPrefix> records;
};

TEST(ReplacementPrefixes, Reading) {
  // When the locant count disagrees with the multiplier, as in "1,3-OXA", the whole text comes
  // back with no records. Both "TETRAZA" and "TETRAAZA" are read. The endings ONIA, ANUIDA, ANYLIA
  // and ANIDA give kinds 1 to 4. A prefix without a locant gets locant 1. Reading stops before
  // text that is not a prefix, so "1-THIANTHRENE" yields THIA and leaves "NTHRENE". 65535 is
  // accepted as a locant but 70000 refuses the text.
  const ReadCase cases[] = {
      {"2-OXABICYCLO", "BICYCLO", {{8, PlainLocant(2), 0, 0}}},
      {"1,3-DIOXA-2-SILACYCLO", "CYCLO",
       {{8, PlainLocant(1), 0, 0}, {8, PlainLocant(3), 0, 0}, {14, PlainLocant(2), 0, 0}}},
      {"1,3-OXACYCLO", "1,3-OXACYCLO", {}},
      {"1,2,4,5-TETRAZACYCLO", "CYCLO",
       {{7, PlainLocant(1), 0, 0}, {7, PlainLocant(2), 0, 0}, {7, PlainLocant(4), 0, 0}, {7, PlainLocant(5), 0, 0}}},
      {"1,2,4,5-TETRAAZACYCLO", "CYCLO",
       {{7, PlainLocant(1), 0, 0}, {7, PlainLocant(2), 0, 0}, {7, PlainLocant(4), 0, 0}, {7, PlainLocant(5), 0, 0}}},
      {"1,2,4,5-TETRAZINCACYCLO", "1,2,4,5-TETRAZINCACYCLO", {}},
      {"1,2,3,4-TETRAURANACYCLO", "CYCLO",
       {{92, PlainLocant(1), 0, 0}, {92, PlainLocant(2), 0, 0}, {92, PlainLocant(3), 0, 0}, {92, PlainLocant(4), 0, 0}}},
      {"1,2,3,4-TETRAURACYCLO", "CYCLO",
       {{79, PlainLocant(1), 0, 0}, {79, PlainLocant(2), 0, 0}, {79, PlainLocant(3), 0, 0}, {79, PlainLocant(4), 0, 0}}},
      {"1-AZONIABICYCLO", "BICYCLO", {{7, PlainLocant(1), 1, 0}}},
      {"1-BORANUIDACYCLO", "CYCLO", {{5, PlainLocant(1), 2, 0}}},
      {"1-SILANYLIACYCLO", "CYCLO", {{14, PlainLocant(1), 3, 0}}},
      {"1-PHOSPHANIDACYCLO", "CYCLO", {{15, PlainLocant(1), 4, 0}}},
      {"1-THIANTHRENE", "NTHRENE", {{16, PlainLocant(1), 0, 0}}},
      {"1LAMBDA4-THIACYCLO", "CYCLO", {{16, PlainLocant(1), 0, 4}}},
      {"1$L^{4}-THIACYCLO", "CYCLO", {{16, PlainLocant(1), 0, 4}}},
      {"1*4*-THIACYCLO", "CYCLO", {{16, PlainLocant(1), 0, 4}}},
      {"1$L-THIACYCLO", "1$L-THIACYCLO", {}},
      {"MENDELEVACYCLO", "CYCLO", {{101, PlainLocant(1), 0, 0}}},
      {"EINSTEINACYCLO", "CYCLO", {{99, PlainLocant(1), 0, 0}}},
      {"OSMACYCLO", "CYCLO", {{76, PlainLocant(1), 0, 0}}},
      {"SILA-CYCLO", "CYCLO", {{14, PlainLocant(1), 0, 0}}},
      {"3-OXA-5-HEXENOIC", "5-HEXENOIC", {{8, PlainLocant(3), 0, 0}}},
      {"12-OXA", "", {{8, PlainLocant(12), 0, 0}}},
      {"70000-OXACYCLO", "70000-OXACYCLO", {}},
      {"65535-OXACYCLO", "CYCLO", {{8, PlainLocant(65535), 0, 0}}},
      {"1,2,3,4,5,6,7,8,9,10,11,12,13-TRIDECAOXA", "1,2,3,4,5,6,7,8,9,10,11,12,13-TRIDECAOXA", {}},
      {"2-METHYLPROPANE", "2-METHYLPROPANE", {}},
      {"CHLOROBENZENE", "CHLOROBENZENE", {}},
  };
  for (const ReadCase& c : cases) {
    std::vector<ReplacementPrefix> list;
    // A refused read returns the start of the text and leaves the list empty. The size assertion
    // therefore stops the case before a short list is indexed.
    const char* end = ZQIUPAC::ParseReplacementPrefixes(c.text, list);
    EXPECT_STREQ(end, c.rest) << c.text;
    ASSERT_EQ(list.size(), c.records.size()) << c.text;
    for (std::size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].element, c.records[i].element) << c.text << " " << i;
      EXPECT_EQ(list[i].locant, c.records[i].locant) << c.text << " " << i;
      EXPECT_EQ(list[i].endingKind, c.records[i].endingKind) << c.text << " " << i;
      EXPECT_EQ(list[i].bondingNumber, c.records[i].bondingNumber) << c.text << " " << i;
    }
  }
}

TEST(ReplacementPrefixes, BondingNumberForms) {
  // ParseBondingNumber moves p past what it reads. A lambda form without digits, or a zero in any
  // form, gives 0 with p unmoved. A bare digit is also taken as the number.
  const struct {
    const char* text;
    int value;
    std::size_t consumed;
  } cases[] = {
      {"LAMBDA4-", 4, 7},   {"$L^{4}-", 4, 6},     {"${L}5", 5, 5},     {"&LAMBDA;6", 6, 9},
      {"&#955;3", 3, 7},    {"&#X3BB;3", 3, 8},    {".LAMBDA.5", 5, 9}, {"\\U03BB5", 5, 7},
      {"\xCE\xBB" "5", 5, 3}, {"*4*", 4, 3},       {"~4~", 4, 3},       {"^4", 4, 2},
      {"4", 4, 1},          {"$L-", 0, 0},         {"LAMBDA-", 0, 0},   {"0", 0, 0},
      {"^{0}", 0, 0},
  };
  for (const auto& c : cases) {
    const char* p = c.text;
    EXPECT_EQ(ZQIUPAC::ParseBondingNumber(p), c.value) << c.text;
    EXPECT_EQ(static_cast<std::size_t>(p - c.text), c.consumed) << c.text;
  }
}

TEST(ReplacementPrefixes, Applying) {
  ROVeza::ZQGraphMol mol;
  // On the six-membered ring, AZONIA at 1 gives N+ with two hydrogens, BORANUIDA at 4 gives B-
  // with two, and LAMBDA4-THIA at 5 gives S with two. Position 3 stays a CH2 carbon.
  auto ring = ZQIUPAC::BuildCycloalkane(*mol, 6);
  std::vector<ReplacementPrefix> list;
  ZQIUPAC::ParseReplacementPrefixes("2-OXA-1-AZONIA-4-BORANUIDA-5LAMBDA4-THIA", list);
  ASSERT_EQ(list.size(), 4u);
  ASSERT_TRUE(ZQIUPAC::ApplyReplacementPrefixes(*ring, list));
  const struct {
    unsigned position, element, hydrogens;
    int charge;
  } expected[] = {{2, 8, 0, 0}, {1, 7, 2, 1}, {4, 5, 2, -1}, {5, 16, 2, 0}, {3, 6, 2, 0}};
  for (const auto& e : expected) {
    ROVeza::ZQAtomBase* atom = ring->FindAtom(PlainLocant(e.position));
    EXPECT_EQ(atom->GetAtomicNumber(), e.element) << e.position;
    EXPECT_EQ(atom->GetImplicitHCount(), e.hydrogens) << e.position;
    EXPECT_EQ(atom->GetFormalCharge(), e.charge) << e.position;
  }
  // A position given twice names a heteroatom; one beyond the ring no atom.
  EXPECT_FALSE(ZQIUPAC::ApplyReplacementPrefixes(*ring, {{8, PlainLocant(2), 0, 0}}));
  EXPECT_FALSE(ZQIUPAC::ApplyReplacementPrefixes(*ring, {{8, PlainLocant(7), 0, 0}}));
  // An empty list is accepted.
  EXPECT_TRUE(ZQIUPAC::ApplyReplacementPrefixes(*ring, {}));
}

TEST(ReplacementPrefixes, WholeNames) {
  // These go through the whole parser, ring construction included. A name that replaces position 1
  // twice is refused.
  name_test::ExpectStructures({
      {"SILACYCLOHEXANE", "C1CC[SiH2]CC1"},
      {"1,3-DIOXA-2-SILACYCLOHEXANE", "C1CO[SiH2]OC1"},
      {"1-AZONIABICYCLO[2.2.2]OCTANE", "C1C[NH+]2CCC1CC2"},
      {"OXACYCLOHEXAN-2-ONE", "O=C1CCCCO1"},
      {"2-OXASPIRO[4.5]DECANE", "C1CCC2(CC1)CCOC2"},
  });
  name_test::ExpectRefused({"1,1-DIOXACYCLOHEXANE"});
}

}  // namespace
