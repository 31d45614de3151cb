// Ring numbering: the choice among the walks of a monocycle and its tie
// order, template labels, numbering from ring-name templates (naphthalene,
// ferrocene) and from the fused-skeleton templates (indene), and the fusion
// route's refusals.

#include "iupac/ring_numbering.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/perceive/bond_walk.h"
#include "iupac/locants.h"
#include "iupac/naming_seams.h"
#include "iupac/name_structure.h"
#include "iupac/ring_tables.h"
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

TEST(RingNumberingTest, NumberingCriteriaThroughNames) {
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
      // A symmetric fused system numbered by fusion rules has orientations
      // that tie on every ring criterion; among them the principal group and
      // free valence, then indicated hydrogen, then the substituents take the
      // lowest locants, then the substituents' names in locant order.
      {"Cc1ccc2nc3sc(=O)sc3nc2c1", "iupac", "6-methyl-[1,3]dithiolo[4,5-b]quinoxalin-2-one"},
      {"Cc1ccc2nc3c(nc2c1)SC=CS3", "iupac", "7-methyl-[1,4]dithiino[2,3-b]quinoxaline"},
      {"Clc1ncc2ncnc(NC)c2n1", "iupac", "6-chloro-N-methylpyrimido[5,4-d]pyrimidin-4-amine"},
      {"CC1c2ccccc2Sc2ccccc2C1=O", "iupac", "11-methyl-11H-benzo[b][1]benzothiepin-10-one"},
      {"COc1cc2CCCCC(=O)c2cc1OC", "iupac",
       "2,3-dimethoxy-6,7,8,9-tetrahydrobenzo[7]annulen-5-one"},
      {"Clc1ncc2nc(Br)ncc2n1", "iupac", "2-bromo-6-chloropyrimido[5,4-d]pyrimidine"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameOf(c.smiles, c.preset), c.name) << c.smiles;
}

TEST(RingNumberingTest, RetainedHydroRingNamesPutTheirDoubleBondAtTheirLocant) {
  // "2-pyrazoline" is the pyrazole ring with its one double bond at N2=C3
  // (N1 and C4, C5 saturated); the heteroatoms alone allow both directions
  // from either nitrogen, so the name's locant picks the numbering.
  struct Case {
    const char* smiles;
    const char* name;
  };
  const Case cases[] = {
      // N1(phenyl), N2=C3(methyl), C4H2, C5=O.
      {"CC1=NN(C(=O)C1)c1ccccc1", "3-methyl-1-phenyl-2-pyrazolin-5-one"},
      {"CC1=NN(C(=O)C1)C", "1,3-dimethyl-2-pyrazolin-5-one"},
      // N1(phenyl), N2(methyl), C3(methyl)=C4(amino), C5=O.
      {"Cc1c(c(=O)n(n1C)c1ccccc1)N", "4-amino-2,3-dimethyl-1-phenyl-3-pyrazolin-5-one"},
      {"C1CC=NN1C", "1-methyl-2-pyrazoline"},
      // N1H, C2(morpholino)=N3, C4(ylidene), C5=O.
      {"c1cc(sc1)C=C1C(=O)NC(=N1)N1CCOCC1", "2-morpholino-4-(2-thenylidene)-2-imidazolin-5-one"},
      {"CN1CCN=C1C", "1,2-dimethyl-2-imidazoline"},
      {"CN1C=CCC1", "1-methyl-2-pyrroline"},
      {"CN1CC=CC1", "1-methyl-3-pyrroline"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameOf(c.smiles, "traditional"), c.name) << c.smiles;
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

// A template is read and prepared once and then serves every thread: the
// plan made by a worker thread must stay usable after that thread has ended
// and given back everything it allocated. The template text (naphthalene's,
// with other ring-bond digits) is used by no other test, so the worker makes
// its plan.
TEST(RingNumberingTest, TemplatePlanOutlivesTheThreadThatMadeIt) {
  const char* const naphthalene = "[7C]3[6C][5C][104C]4[4C][3C][2C][1C][108C]4[8C]3";
  auto methylLocant = [&](const char* smiles) {
    PerceivedPart part = PrepareRingPart(smiles);
    ROVeza::ZQDefaultMol ring;
    iupac_test::CopyRingZone(part, 1, ring);
    ZQIUPAC::SaturateRingSkeleton(ring);
    ZQIUPAC::NumberRingFromTemplate(*part.context, ring, naphthalene, false);
    return LocantText(part, 1);
  };
  std::string fromWorker;
  std::thread worker([&] { fromWorker = methylLocant("Cc1ccc2ccccc2c1"); });
  worker.join();
  EXPECT_EQ(fromWorker, "2");
  EXPECT_EQ(methylLocant("Cc1ccc2ccccc2c1"), "2");
  EXPECT_EQ(methylLocant("Cc1cccc2ccccc12"), "1");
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

// The numbering of a ring system as its bonds between locants ("3a-4"),
// which is the same for every symmetric image of one numbering.
std::set<std::string> LocantBonds(const PerceivedPart& part,
                                  const std::vector<std::string>& locants) {
  std::set<std::string> bonds;
  ROVeza::ZQForEachBondOfMol(*part.mol, [&](ROVeza::ZQBondBase* bond) {
    const std::string& a = locants[bond->GetBeginIdx()];
    const std::string& b = locants[bond->GetEndIdx()];
    if (a.empty() || b.empty() || a == "0" || b == "0") return;
    bonds.insert(a < b ? a + "-" + b : b + "-" + a);
  });
  return bonds;
}

// The bonds of a published numbering: the periphery in numbering order,
// closed back to its first locant, and the other bonds as "a-b" pairs.
std::set<std::string> PublishedBonds(const std::string& periphery, const std::string& others) {
  std::vector<std::string> walk;
  std::istringstream in(periphery);
  for (std::string l; in >> l;) walk.push_back(l);
  std::set<std::string> bonds;
  for (std::size_t i = 0; i < walk.size(); ++i) {
    const std::string& a = walk[i];
    const std::string& b = walk[(i + 1) % walk.size()];
    bonds.insert(a < b ? a + "-" + b : b + "-" + a);
  }
  std::istringstream rest(others);
  for (std::string pair; rest >> pair;) {
    const std::size_t dash = pair.find('-');
    const std::string a = pair.substr(0, dash), b = pair.substr(dash + 1);
    bonds.insert(a < b ? a + "-" + b : b + "-" + a);
  }
  return bonds;
}

// Carbocycles numbered from their skeleton's records (the fusion-carbon
// criterion decides among the orientations) get their published numbering.
TEST(RingNumberingTest, CarbocyclesFromSkeletonRecords) {
  struct Case {
    const char* smiles;
    const char* periphery;
    const char* others;
  };
  const Case cases[] = {
      {"c1ccc2ccccc2c1", "1 2 3 4 4a 5 6 7 8 8a", "4a-8a"},               // naphthalene
      {"c1cc2cccccc2c1", "1 2 3 3a 4 5 6 7 8 8a", "3a-8a"},               // azulene
      {"C1C=Cc2ccccc21", "1 2 3 3a 4 5 6 7 7a", "3a-7a"},                 // indene
      {"C1c2ccccc2-c2ccccc12", "1 2 3 4 4a 4b 5 6 7 8 8a 9 9a", "4a-9a 4b-8a"},  // fluorene
      {"C1CC2CC3CCCC3CC2C1", "1 2 3 3a 4 4a 5 6 7 7a 8 8a", "3a-8a 4a-7a"},     // s-indacene
      {"C1CC2CCCC2C1", "1 2 3 3a 4 5 6 6a", "3a-6a"},                            // pentalene
      {"C1CCc2ccccc2CC1", "1 2 3 4 4a 5 6 7 8 9 9a", "4a-9a"},                  // benzo[7]annulene
      {"c1ccc2cc3ccccc3cc2c1", "1 2 3 4 4a 5 5a 6 7 8 9 9a 10 10a", "4a-10a 5a-9a"},  // anthracene skeleton
  };
  for (const Case& c : cases) {
    PerceivedPart part = PrepareRingPart(c.smiles);
    EXPECT_EQ(LocantBonds(part, SkeletonNumbering(c.smiles)), PublishedBonds(c.periphery, c.others))
        << c.smiles;
  }
}

// Fused heterocycles named by fusion rules: the heteroatom locants choose
// among the skeleton's orientations, on the naphthalene, indene and
// pentalene skeletons, with a heteroatom at a fusion position numbered on
// its own (imidazo[1,2-a]pyridine's N4).
TEST(RingNumberingTest, FusedHeterocyclesFromSkeletonRecords) {
  struct Case {
    const char* smiles;
    std::vector<std::string> locants;  // by atom index
  };
  const Case cases[] = {
      // pyrido[2,3-d]pyrimidine: N1, N3, N8
      {"c1ncc2cccnc2n1", {"2", "3", "4", "4a", "5", "6", "7", "8", "8a", "1"}},
      // pyrido[2,3-b]pyrazine: N1, N4, N5
      {"c1cnc2ncccc2n1", {"2", "3", "4", "4a", "5", "6", "7", "8", "8a", "1"}},
      // thieno[3,2-b]thiophene: S1, S4
      {"c1cc2sccc2s1", {"2", "3", "3a", "4", "5", "6", "6a", "1"}},
      // furo[3,2-b]pyridine: O1, N4
      {"o1ccc2ncccc12", {"1", "2", "3", "3a", "4", "5", "6", "7", "7a"}},
      // imidazo[1,2-a]pyridine: N1, bridgehead N4
      {"c1cn2ccccc2n1", {"2", "3", "4", "5", "6", "7", "8", "8a", "1"}},
  };
  for (const Case& c : cases) {
    // Compared up to the ring system's symmetry: the same bonds between
    // locants and the same element at each locant.
    PerceivedPart part = PrepareRingPart(c.smiles);
    const std::vector<std::string> numbered = SkeletonNumbering(c.smiles);
    EXPECT_EQ(LocantBonds(part, numbered), LocantBonds(part, c.locants)) << c.smiles;
    std::set<std::string> got, published;
    for (unsigned i = 0; i < part.mol->AtomCount(); ++i) {
      const std::string element = std::to_string(part.Atom(i)->GetAtomicNumber());
      got.insert(numbered[i] + ":" + element);
      published.insert(c.locants[i] + ":" + element);
    }
    EXPECT_EQ(got, published) << c.smiles;
  }
}

// Every all-carbon named skeleton of the parent table whose record is
// numbered systematically gets the same numbering from the skeleton's
// records; anthracene and phenanthrene keep retained numberings.
TEST(RingNumberingTest, ParentTemplatesAgreeWithSkeletonRecords) {
  std::set<std::string> compared;
  for (const ZQIUPAC::RingNameRecord* r = ZQIUPAC::ComplexParentName; r->key != nullptr; ++r) {
    const std::string name = r->name;
    if (name.find("anthracen") != std::string::npos || name.find("phenanthren") != std::string::npos)
      continue;
    if (std::string(r->key).find_first_not_of("C()123456789") != std::string::npos) continue;
    PerceivedPart part = PrepareRingPart(r->key);
    ROVeza::ZQDefaultMol ring;
    iupac_test::CopyRingZone(part, 1, ring);
    const ZQIUPAC::NumberingRecord* record =
        ZQIUPAC::LookupNumberingTemplate(ZQIUPAC::BareRingKey(ring).c_str());
    if (record == nullptr || record->fusion != 1) continue;
    ZQIUPAC::NumberRingFromTemplate(*part.context, ring, r->templ, false);
    std::vector<std::string> named;
    for (unsigned i = 0; i < part.mol->AtomCount(); ++i) named.push_back(LocantText(part, i));
    EXPECT_EQ(LocantBonds(part, SkeletonNumbering(r->key)), LocantBonds(part, named)) << name;
    compared.insert(name);
  }
  // The all-carbon parents whose skeletons the numbering table lists
  // (pyrene, acenaphthylene, phenalene and fluoranthene have skeletons it
  // does not list).
  for (const char* name : {"naphthalen", "azulen", "inden", "fluoren", "pentalen", "-s-indacen",
                           "-as-indacen", "benz[e]inden", "benz[f]inden", "chrysen", "triphenylen",
                           "tetracen", "pentacen", "hexacen"})
    EXPECT_EQ(compared.count(name), 1u) << name << " is not compared";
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
  // are named by fusion rules and numbered from the table, indene's two
  // orientations by its indicated hydrogen.
  const Case cases[] = {
      {"C1CC2C1CC2", "Found Template: *1**2*1**2\n", false, ""},
      {"C1CCCCCCCCCCCCCCCCCC2CCCC21", "Missing Template: ", false, ""},
      {"C1C=Cc2ccccc21", "Found Template: *1***2****2*1\n", true, "1H-cyclopentabenzene"},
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
