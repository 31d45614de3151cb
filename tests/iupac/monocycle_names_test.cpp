// Monocyclic ring names: the name fragment of each route (ring-name tables,
// cycloalkanes, Hantzsch-Widman, hydro prefixes and indicated hydrogen, ion
// endings, replacement prefixes), the fusion-component modes, every record
// of the two monocycle tables reached, and a ring far larger than the stack
// arrays.

#include "iupac/monocycle_names.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/mol_impl.h"
#include "iupac/name_structure.h"
#include "iupac/numerical_terms.h"
#include "iupac/ring_numbering.h"
#include "iupac/ring_tables.h"
#include "naming_presets.h"
#include "ring_support.h"

namespace {

using iupac_test::NameOf;
using iupac_test::PerceivedPart;
using iupac_test::PrepareRingPart;
using ZQIUPAC::NameFragment;
using ZQIUPAC::StylePreset;

struct Named {
  bool ok = false;
  NameFragment fragment;
};

// The ring system of zone 1 named as a ring parent.
Named NameZone(const std::string& smiles, const StylePreset& style) {
  PerceivedPart part = PrepareRingPart(smiles, style);
  Named out;
  out.ok = ZQIUPAC::NameRingSystem(*part.context, out.fragment, 1);
  return out;
}

// The monocycle of zone 1 named in a fusion mode.
Named NameComponent(const std::string& smiles, const StylePreset& style, int mode) {
  PerceivedPart part = PrepareRingPart(smiles, style);
  ROVeza::ZQDefaultMol ring;
  iupac_test::CopyRingZone(part, 1, ring);
  Named out;
  out.ok = ZQIUPAC::NameSimpleRing(*part.context, out.fragment, ring, mode);
  return out;
}

// stem|ending|alternative stem|flags 1, 3, 4, 5
std::string Describe(const Named& named) {
  const NameFragment& f = named.fragment;
  return f.stem + "|" + f.ending + "|" + f.alternativeStem + "|" +
         std::to_string(f.allPositionsEquivalent) + std::to_string(f.simpleMultiplier) +
         std::to_string(f.bare) + std::to_string(f.locantFirst);
}

TEST(MonocycleNamesTest, RingParentFragments) {
  struct Case {
    const char* smiles;
    const char* preset;
    const char* fragment;
  };
  const Case cases[] = {
      {"c1ccccc1", "default", "benzene||phen|0110"},
      {"C1CCCCC1", "default", "cyclohexan|e|cyclohex|1110"},
      {"C1=CC=CCC1", "default", "cyclohexa-1,3-dien|e||0110"},
      {"C1=CCCCC1", "default", "cyclohexen|e||0100"},
      {"C#CC1CCCC=C1", "iupac", "cyclohexen|e||0100"},
      {"C1=CCC#CCCC1", "iupac", "cyclooct-1-en-4-yn|e||0110"},
      // Table records chosen by style; the alternative stem by its own
      // condition.
      {"C1CCNCC1", "default", "piperidin|e|piperid|0110"},
      {"C1CCNCC1", "cas", "piperidin|e||0110"},
      {"C1CCNCC1", "iupac", "piperidin|e||0110"},
      {"C1CNOC1", "default", "isoxazolidin|e||0110"},
      {"C1CNOC1", "iupac", "1,2-oxazolidin|e||0111"},
      // Hantzsch-Widman names of saturated rings.
      {"C1OCCO1", "default", "1,3-dioxolan|e||0001"},
      {"C1OCCO1", "autonom", "[1,3]dioxolan|e||0001"},
      {"C1CO1", "default", "oxiran|e||0000"},
      {"C1COO1", "default", "dioxetan|e||0000"},
      {"C1COO1", "systematic", "1,2-dioxetan|e||0001"},
      {"C1CN1", "iupac", "aziridin|e||0000"},
      {"C1CCSC1", "iupac", "thiolan|e||0000"},
      {"C1CCOCCCC1", "iupac", "oxocan|e||0000"},
      // Parent records with hydro prefixes and indicated hydrogen.
      {"C1=COC=CC1", "default", "4H-pyran|||0111"},
      {"C1=CCOC=C1", "default", "2H-pyran|||0111"},
      {"C1CC=COC1", "default", "3,4-dihydro-2H-pyran|||0111"},
      {"C1=COC=CO1", "default", "1,4-dioxin|e||0001"},
      {"C1=COC=CO1", "cas", "1,4-dioxin|||0001"},
      {"C1=COC=CO1", "traditional", "p-dioxin|||0111"},
      {"c1ccncc1", "default", "pyridin|e|pyrid|0110"},
      {"C1CC=NC=C1", "iupac", "3,4-dihydropyridin|e||0111"},
      // Ion endings.
      {"c1cc[nH+]cc1", "default", "pyridin-1-ium|||0110"},
      {"c1c[nH+]cc[nH+]1", "default", "pyrazine-1,4-diium|||0110"},
      {"c1cc[o+]cc1", "default", "pyrylium|||0110"},
      // Charged carbocycles keep their charges, also where the ring would
      // need no locants.
      {"[cH-]1cccc1", "iupac", "cyclopenta-1,3-dien-5-id|e||0110"},
      {"[CH-]1CCCCC1", "iupac", "cyclohexan-1-id|e||1110"},
      // A ring for which no route but replacement prefixes serves.
      {"C1CCCCCOCCCCC1", "default", "oxacyclododecan|e|oxacyclododec|0111"},
      {"C1CCCCCOCCCCC1", "systematic", "1-oxacyclododecan|e|1-oxacyclododec|0111"},
      {"C1CCCCC[NH2+]CCCCC1", "default", "azoniacyclododecan|e|azoniacyclododec|0111"},
      {"C1CCCOCCCNCCC1", "default", "1-oxa-5-azacyclododecan|e|1-oxa-5-azacyclododec|0111"},
  };
  for (const Case& c : cases) {
    const Named named = NameZone(c.smiles, iupac_test::Preset(c.preset));
    EXPECT_TRUE(named.ok) << c.smiles;
    EXPECT_EQ(Describe(named), c.fragment) << c.smiles << " " << c.preset;
  }
}

TEST(MonocycleNamesTest, FusionComponentFragments) {
  struct Case {
    const char* smiles;
    const char* preset;
    int mode;
    const char* fragment;
  };
  const Case cases[] = {
      {"c1ccccc1", "default", 1, "benzene||benz|1010"},
      {"c1ccccc1", "default", 2, "benzene||benz|1010"},
      {"C1=CC=CC=CC=C1", "default", 1, "[8]annulen|e|cyclooct|1010"},
      {"C1=CC=CC=CC=C1", "traditional", 1, "cycloocten|e|cyclooct|1010"},
      {"C1=CC=CC=CC=C1", "autonom", 2, "cycloocten|e|cyclooct|1010"},
      // Only fusion-component records: never "o-dioxin" or "1,2-dioxin".
      {"C1=CC=COO1", "default", 1, "[1,2]dioxin|e||0111"},
      {"C1=CC=COO1", "traditional", 1, "[1,2]dioxin|e||0111"},
      {"c1ccoc1", "default", 1, "furan||fur|0110"},
      // A Hantzsch-Widman component writes its locants in brackets.
      {"C1OC=CO1", "default", 1, "[1,3]dioxol|e||0001"},
  };
  for (const Case& c : cases) {
    const Named named = NameComponent(c.smiles, iupac_test::Preset(c.preset), c.mode);
    EXPECT_TRUE(named.ok) << c.smiles;
    EXPECT_EQ(Describe(named), c.fragment) << c.smiles << " " << c.preset << " " << c.mode;
  }
  // A heterocycle without a component name: false, fragment untouched.
  const Named none = NameComponent("C1CCCCCOCCCCC1", iupac_test::Preset("default"), 1);
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(Describe(none), "|||0110");
}

TEST(MonocycleNamesTest, InexpressibleAtomGivesBlah) {
  // An atom no replacement prefix expresses, and ring atoms with a free
  // valence, which no ring name shows.
  // A chalcogen cation of two or four bonds is a radical cation, which the
  // name of the neutral ring would misstate.
  for (const char* smiles : {"C1CC[Na]CC1", "[CH]1CCCCC1", "C1CC[N]CC1", "[C]1CCCCC1",
                             "C1CC[S+]CC1", "O=C1C=C[S+]C=C1", "C1CC[O+]CC1", "C1CC[Se+]CC1",
                             "C1=CC=C[S+]1", "C[S+]1=CCCC1", "C[S+]1(C)CCCC1", "C[Se+]1=CC=CC1"}) {
    const Named named = NameZone(smiles, iupac_test::Preset("default"));
    EXPECT_FALSE(named.ok) << smiles;
    EXPECT_EQ(named.fragment.stem.rfind("BLAH", 0), 0u) << smiles << " " << named.fragment.stem;
  }
}

TEST(MonocycleNamesTest, LambdaRingAtomsAndReplacementNames) {
  // A sulfur or selenium with a ring double bond and a substituent has four
  // bonds: the ring names with hydro prefixes would give it two, so the
  // replacement name with its lambda locant names it. The multiple bonds of
  // a replacement name take the lowest locants after the heteroatoms and
  // the principal groups. Oxides and onium rings keep their ring names.
  const std::pair<const char*, const char*> cases[] = {
      {"CS1=CCCC1", "1-methyl-1$l^{4}-thiacyclopentene"},
      {"C[Se]1=CC=CC1", "1-methyl-1$l^{4}-selenacyclopenta-1,3-diene"},
      {"CS1=CCCC1=O", "1-methyl-1$l^{4}-thiacyclopent-5-en-2-one"},
      {"C1=CCOCCCCCCCCC1", "1-oxacyclotridec-3-ene"},
      {"O1C=CCCCCCCCCC1", "1-oxacyclododec-2-ene"},
      {"O=S1C=CC=C1", "thiophene 1-oxide"},
      {"O=N1=CC=CC=C1", "pyridine 1-oxide"},
      {"C[S+]1CCCC1", "1-methyltetrahydrothiophen-1-ium"},
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(NameOf(smiles), name) << smiles;
  EXPECT_EQ(NameOf("CS1=CCCC1", "autonom"), "1-methyl-1lambda*4*-thiacyclopentene");
}

TEST(MonocycleNamesTest, DebugTraces) {
  const std::uint8_t saved = ZQIUPAC::NamingDebugLevel;
  ZQIUPAC::NamingDebugLevel = 1;
  testing::internal::CaptureStdout();
  NameZone("C1CCCCCOCCCC=C1", iupac_test::Preset("default"));
  const std::string difficult = testing::internal::GetCapturedStdout();
  testing::internal::CaptureStdout();
  NameZone("C1CCCC1", iupac_test::Preset("default"));
  const std::string cyclo = testing::internal::GetCapturedStdout();
  ZQIUPAC::NamingDebugLevel = saved;
  EXPECT_NE(difficult.find("Difficult Simple Ring: "), std::string::npos)
      << difficult;
  EXPECT_NE(cyclo.find("Ring Name: cyclopentane\n"), std::string::npos) << cyclo;
}

// A cycloalkane of n carbons built through the model API, named as a ring
// system; returns the result and leaves the stem in fragment.
bool NameCycloalkane(unsigned kAtoms, NameFragment& fragment) {
  ROVeza::ZQDefaultMol mol;
  std::vector<ROVeza::ZQAtomBase*> atoms;
  for (unsigned i = 0; i < kAtoms; ++i) {
    atoms.push_back(mol.NewAtom(6));
    atoms.back()->SetImplicitHCount(2);
  }
  for (unsigned i = 0; i < kAtoms; ++i) mol.NewBond(atoms[i], atoms[(i + 1) % kAtoms], 1);
  const StylePreset style = iupac_test::Preset("default");
  ZQIUPAC::NamingContext context(mol, style);
  context.BindAtoms();
  ROVeza::ZQPerceiveRingMembership(mol);
  ROVeza::ZQLabelRingSystems(mol, context.zones.data());
  context.ringSystemCount = 1;
  context.zoneCount = 1;
  context.parentZone = 1;
  return ZQIUPAC::NameRingSystem(context, fragment, 1);
}

TEST(MonocycleNamesTest, HugeCycloalkaneIsNamed) {
  // 5,000 ring atoms: every per-atom array of the monocycle naming is far
  // beyond its stack part. 9,999 is the largest ring with a numerical term;
  // a larger one has no name rather than the name of a smaller ring.
  const StylePreset style = iupac_test::Preset("default");
  for (unsigned atoms : {5000u, 9999u}) {
    NameFragment fragment;
    EXPECT_TRUE(NameCycloalkane(atoms, fragment)) << atoms;
    EXPECT_EQ(fragment.stem, "cyclo" + ZQIUPAC::NumericalTerm(atoms, style) + "an") << atoms;
    EXPECT_EQ(fragment.ending, "e");
  }
  NameFragment fragment;
  EXPECT_FALSE(NameCycloalkane(10000, fragment));
  EXPECT_EQ(fragment.stem, "BLAH");
}

// The fields of one record of data/ring_names.tsv.
struct ListedRing {
  std::string table, name, condition, mark, smiles;
};

std::vector<ListedRing> ListedMonocycles() {
  std::vector<ListedRing> out;
  for (const std::vector<std::string>& fields :
       iupac_test::RingNameRows({"SimpleRingName", "SimpleParentName"}))
    out.push_back({fields[0], fields[1], fields[4], fields[6], fields[7]});
  return out;
}

bool Holds(const std::string& condition, const StylePreset& style) {
  const int c = std::stoi(condition);
  return ZQIUPAC::StyleConditionHolds(c, style);
}

TEST(MonocycleNamesTest, EveryMonocycleRecordIsReached) {
  const std::vector<ListedRing> rings = ListedMonocycles();
  ASSERT_EQ(rings.size(), 104u + 71u);
  for (std::size_t i = 0; i < rings.size(); ++i) {
    const ListedRing& ring = rings[i];
    // A style in which the record's condition holds and no earlier record
    // of the same structure in the table holds; a record behind one that
    // always holds is reached as a fusion component.
    StylePreset style{};
    const int condition = std::stoi(ring.condition);
    if (condition > 0) style.SetFlag(static_cast<unsigned>(condition), true);
    bool shadowed = false, shadowedAsComponent = false;
    for (std::size_t j = 0; j < i; ++j) {
      const ListedRing& earlier = rings[j];
      if (earlier.table != ring.table || earlier.smiles != ring.smiles) continue;
      if (!Holds(earlier.condition, style)) continue;
      shadowed = true;
      if (earlier.mark == "1") shadowedAsComponent = true;
    }
    const std::string stem = ring.name[0] == '-' || ring.name[0] == '+' ? ring.name.substr(1)
                                                                         : ring.name;
    Named named;
    if (!shadowed) {
      named = NameZone(ring.smiles, style);
    } else {
      ASSERT_TRUE(ring.mark == "1" && !shadowedAsComponent) << ring.name << " is never reached";
      named = NameComponent(ring.smiles, style, ZQIUPAC::kFusionPrefixMode);
    }
    EXPECT_TRUE(named.ok) << ring.name;
    EXPECT_NE(named.fragment.stem.find(stem), std::string::npos)
        << ring.table << " " << ring.name << " (" << ring.smiles << ") gave "
        << named.fragment.stem;
  }
}

}  // namespace
