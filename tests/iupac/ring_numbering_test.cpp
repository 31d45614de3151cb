// Ring numbering: the choice among the walks of a monocycle and its tie
// order, template labels, numbering from ring-name templates (naphthalene,
// ferrocene) and from the fused-skeleton templates (indene), and the fusion
// route's refusals.

#include "iupac/ring_numbering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/mol_impl.h"
#include "iupac/locants.h"
#include "iupac/naming_seams.h"
#include "iupac/name_structure.h"
#include "naming_presets.h"
#include "ring_support.h"

namespace {

using iupac_test::NameOf;
using iupac_test::PerceivedPart;
using iupac_test::PrepareRingPart;
using ZQIUPAC::FormatLocant;
using ZQIUPAC::LocantCode;
using ZQIUPAC::PlainLocant;

std::string LocantText(const PerceivedPart& part, unsigned idx) {
  return FormatLocant(part.Record(idx).locant, false);
}

TEST(RingNumberingTest, TemplateLabels) {
  struct Case {
    unsigned label;
    const char* text;
  };
  const Case cases[] = {{1, "1"}, {7, "7"}, {104, "4a"}, {108, "8a"}, {310, "10c"},
                        {1003, "3'"}, {1104, "4'a"}, {99, "99"}};
  for (const Case& c : cases)
    EXPECT_EQ(FormatLocant(ZQIUPAC::TemplateLabelToLocant(c.label), false), c.text) << c.label;
  EXPECT_TRUE(ZQIUPAC::IsUnspecifiedLocant(ZQIUPAC::TemplateLabelToLocant(0)));
}

TEST(RingNumberingTest, MonocycleTiesKeepTheEarlierCandidate) {
  // Cyclohexa-1,3-diene: two walks, one in each direction, put the double
  // bonds at 1 and 3. The numbering is the first of them in the candidate
  // order 0, -1, 1, -2, 2, ...
  PerceivedPart part = PrepareRingPart("C1=CC=CCC1");
  ROVeza::ZQDefaultMol ring;
  iupac_test::CopyRingZone(part, 1, ring);
  ZQIUPAC::RingPath path(ring.AtomCount());
  ZQIUPAC::TraceRingPath(ring, *part.context, path);
  const unsigned n = path.count;
  std::vector<int> order;
  order.push_back(0);
  for (unsigned i = 0; i < n; ++i) {
    order.push_back(-static_cast<int>(i + 1));
    if (i + 1 < n) order.push_back(static_cast<int>(i + 1));
  }
  std::vector<int> unbeaten;
  for (int k : order) {
    bool beaten = false;
    for (int j : order)
      if (ZQIUPAC::CompareRingNumberings(*part.context, path, j, k, false, false, 0)) beaten = true;
    if (!beaten) unbeaten.push_back(k);
  }
  ASSERT_EQ(unbeaten.size(), 2u);
  const ROVeza::ZQAtomBase* first = path.atoms[ZQIUPAC::RingPathAtomIndex(n, unbeaten[0], 0)];
  const ROVeza::ZQAtomBase* second = path.atoms[ZQIUPAC::RingPathAtomIndex(n, unbeaten[0], 1)];
  ZQIUPAC::NumberMonocycle(path, *part.context, false, false, ZQIUPAC::kRingParentMode);
  EXPECT_EQ(path.uniform, 0);
  EXPECT_EQ(LocantText(part, first->GetIdx()), "1");
  EXPECT_EQ(LocantText(part, second->GetIdx()), "2");
  EXPECT_EQ(path.atoms[0], first);
}

TEST(RingNumberingTest, UniformRingsWriteNoLocants) {
  for (const char* smiles : {"Clc1ccccc1", "OC1CCCCC1", "C1CCCCC1"}) {
    PerceivedPart part = PrepareRingPart(smiles);
    ROVeza::ZQDefaultMol ring;
    iupac_test::CopyRingZone(part, 1, ring);
    ZQIUPAC::RingPath path(ring.AtomCount());
    ZQIUPAC::TraceRingPath(ring, *part.context, path);
    ZQIUPAC::NumberMonocycle(path, *part.context, false, false, ZQIUPAC::kRingParentMode);
    EXPECT_EQ(path.uniform, 1) << smiles;
    for (const ZQIUPAC::AtomRecord& record : part.context->atoms)
      EXPECT_EQ(record.locant, 0u) << smiles;
  }
}

TEST(RingNumberingTest, MonocycleCriteriaThroughNames) {
  struct Case {
    const char* smiles;
    const char* preset;
    const char* name;
  };
  const Case cases[] = {
      {"Clc1ccccc1", "default", "chlorobenzene"},
      {"Brc1ccccc1Cl", "iupac", "1-bromo-2-chlorobenzene"},
      {"Brc1ccccc1Cl", "default", "1-bromo-2-chloro-benzene"},
      // Same locant set either way: the prefix cited first gets 1.
      {"Clc1cccc(Br)c1", "iupac", "1-bromo-3-chlorobenzene"},
      // The heteroatom takes 1, then the lowest substituent locants.
      {"Cc1ccncc1", "iupac", "4-methylpyridine"},
      {"Cc1cccnc1C", "iupac", "2,3-dimethylpyridine"},
      // The saturated position of a hydro parent comes as low as possible.
      {"C1=COC=CC1", "default", "4H-pyran"},
      {"C1=CCOC=C1", "default", "2H-pyran"},
      // Double bonds take the lowest locants in a carbocycle.
      {"CC1=CCCCC1", "iupac", "1-methylcyclohexene"},
      {"CC1CC=CCC1", "iupac", "4-methylcyclohexene"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameOf(c.smiles, c.preset), c.name) << c.smiles;
}

TEST(RingNumberingTest, NaphthaleneTemplate) {
  const char* const naphthalene = "[7C]1[6C][5C][104C]2[4C][3C][2C][1C][108C]2[8C]1";
  struct Case {
    const char* smiles;
    unsigned methyl;  // index of the ring atom carrying the methyl
    const char* locant;
  };
  const Case cases[] = {{"Cc1ccc2ccccc2c1", 1, "2"}, {"Cc1cccc2ccccc12", 1, "1"}};
  for (const Case& c : cases) {
    PerceivedPart part = PrepareRingPart(c.smiles);
    ROVeza::ZQDefaultMol ring;
    iupac_test::CopyRingZone(part, 1, ring);
    ZQIUPAC::SaturateRingSkeleton(ring);
    ZQIUPAC::NumberRingFromTemplate(*part.context, ring, naphthalene, false);
    EXPECT_EQ(LocantText(part, c.methyl), c.locant) << c.smiles;
    std::vector<std::string> fusion;
    for (unsigned i = 0; i < part.mol->AtomCount(); ++i)
      if (part.Atom(i)->GetDegree() == 3 && part.Atom(i)->IsInRing() && i != c.methyl)
        fusion.push_back(LocantText(part, i));
    std::sort(fusion.begin(), fusion.end());
    EXPECT_EQ(fusion, (std::vector<std::string>{"4a", "8a"})) << c.smiles;
  }
}

TEST(RingNumberingTest, FerroceneTemplateLeavesTheMetalUnnumbered) {
  PerceivedPart part = PrepareRingPart("C12C3[Fe]1456789(C2C4C53)C1C6C7C8C91");
  ROVeza::ZQDefaultMol ring;
  iupac_test::CopyRingZone(part, 1, ring);
  ZQIUPAC::NumberRingFromTemplate(
      *part.context, ring,
      "[1C]12[2C]3[Fe]1456789([5C]2[4C]4[3C]53)[1001C]1[1002C]6[1003C]7[1004C]8[1005C]91", true);
  unsigned primed = 0, plain = 0;
  for (unsigned i = 0; i < part.mol->AtomCount(); ++i) {
    const LocantCode locant = part.Record(i).locant;
    if (part.Atom(i)->GetAtomicNumber() == 26) {
      EXPECT_TRUE(ZQIUPAC::IsUnspecifiedLocant(locant));
      continue;
    }
    if (ZQIUPAC::LocantPrimesOf(locant) == 1) ++primed;
    else if (ZQIUPAC::LocantNumberOf(locant) >= 1) ++plain;
  }
  EXPECT_EQ(primed, 5u);
  EXPECT_EQ(plain, 5u);
}

// Numbers the part's only ring system with the NumberingTable records of
// its bare skeleton; returns the locant texts by atom index.
std::vector<std::string> SkeletonNumbering(const char* smiles) {
  PerceivedPart part = PrepareRingPart(smiles);
  ROVeza::ZQDefaultMol ring;
  iupac_test::CopyRingZone(part, 1, ring);
  const ZQIUPAC::NumberingRecord* record =
      ZQIUPAC::LookupNumberingTemplate(ZQIUPAC::BareRingKey(ring).c_str());
  EXPECT_NE(record, nullptr) << smiles;
  ZQIUPAC::ApplyNumberingTemplates(*part.context, ring, record);
  std::vector<std::string> out;
  for (unsigned i = 0; i < part.mol->AtomCount(); ++i) out.push_back(LocantText(part, i));
  return out;
}

TEST(RingNumberingTest, IndeneSkeletonTemplates) {
  // Indene: the fusion carbons are 3a and 7a, not 4a and 7a (the two
  // directions tie; which end of the five-ring is 1 is not decided here).
  const std::vector<std::string> indene = SkeletonNumbering("C1C=Cc2ccccc21");
  EXPECT_TRUE((indene[3] == "3a" && indene[8] == "7a") || (indene[3] == "7a" && indene[8] == "3a"))
      << indene[3] << " " << indene[8];
  EXPECT_EQ(indene[1], "2");
  // A nitrogen next to a fusion carbon of the six-ring: the heteroatom
  // locants decide first, so it is 1 and the fusion atoms 4a and 7a.
  EXPECT_EQ(SkeletonNumbering("C1C=Cc2cccnc21"),
            (std::vector<std::string>{"7", "6", "5", "4a", "4", "3", "2", "1", "7a"}));
}

TEST(RingNumberingTest, LocantCriteriaOrder) {
  ZQIUPAC::FusionNumberingCandidate a, b;
  a.heteroLocants = {PlainLocant(1)};
  b.heteroLocants = {PlainLocant(1)};
  a.fusionCarbons = {ZQIUPAC::MakeLocant(ZQIUPAC::kLocantKindPlain, 3, 1)};
  b.fusionCarbons = {ZQIUPAC::MakeLocant(ZQIUPAC::kLocantKindPlain, 4, 1)};
  EXPECT_EQ(ZQIUPAC::CompareLocantCriteria(a, b), -1);
  EXPECT_EQ(ZQIUPAC::CompareLocantCriteria(b, a), 1);
  b.heteroSeniority = {0};  // decides before the fusion carbons
  EXPECT_EQ(ZQIUPAC::CompareLocantCriteria(a, b), -1);
  a.heteroSeniority = {4};
  EXPECT_EQ(ZQIUPAC::CompareLocantCriteria(a, b), 1);
  EXPECT_EQ(ZQIUPAC::CompareLocantCriteria(a, a), 0);
}

TEST(RingNumberingTest, NumberingTableRoute) {
  struct Case {
    const char* smiles;
    const char* trace;
    bool named;
    const char* stem;
  };
  // A skeleton with a four-membered ring is left to von Baeyer names
  // (flag 0); an unknown skeleton is missing; indene's and furopyridine's
  // are named by fusion rules and numbered from the table.
  const Case cases[] = {
      {"C1CC2C1CC2", "Found Template: *1**2*1**2\n", false, ""},
      {"C1CCCCCCCCC2CCCC21", "Missing Template: ", false, ""},
      {"C1C=Cc2ccccc21", "Found Template: *1***2****2*1\n", true, "3H-cyclopentabenzene"},
      {"o1ccc2ncccc12", "Found Template: *1***2****2*1\n", true, "furo[3,2-b]pyridin"},
  };
  const std::uint8_t saved = ZQIUPAC::NamingDebugLevel;
  for (const Case& c : cases) {
    PerceivedPart part = PrepareRingPart(c.smiles);
    ROVeza::ZQDefaultMol ring;
    iupac_test::CopyRingZone(part, 1, ring);
    ZQIUPAC::NameFragment fragment;
    ZQIUPAC::NamingDebugLevel = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZQIUPAC::NumberByNumberingTable(ring, *part.context, fragment), c.named)
        << c.smiles;
    const std::string trace = testing::internal::GetCapturedStdout();
    ZQIUPAC::NamingDebugLevel = saved;
    EXPECT_EQ(trace.rfind(c.trace, 0), 0u) << trace;
    EXPECT_EQ(fragment.stem, c.stem) << c.smiles;
  }
}

}  // namespace
